// The class of each character number, and the classes with nothing of
// their own.
#include "virelquand/battle/character/subclasses/character_subclasses.h"

namespace vq3 {

std::unique_ptr<CCharacter> CreateCharacter(int characterNumber) {
  switch (characterNumber) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 7:
      return std::make_unique<CCharacterDefault>();
    case 4:
      return std::make_unique<CCharacter04>();
    case 5:
      return std::make_unique<CCharacter05>();
    case 6:
      return std::make_unique<CCharacter06>();
    case 8:
      return std::make_unique<CCharacter08>();
    case 9:
      return std::make_unique<CCharacter09>();
    case 10:
      return std::make_unique<CCharacter10>();
    case 11:
      return std::make_unique<CCharacter11>();
    case 12:
      return std::make_unique<CCharacter12>();
    default:
      return nullptr;
  }
}

CCharacterDefault::~CCharacterDefault() = default;
CCharacter04::~CCharacter04() = default;

}  // namespace vq3
