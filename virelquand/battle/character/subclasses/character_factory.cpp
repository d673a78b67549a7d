// The class of each character number, and the classes with nothing of
// their own.
#include "virelquand/battle/character/subclasses/character_subclasses.h"

#include <new>

namespace vq3 {

// Allocation uses nothrow new, so a failure gives an empty pointer rather than an exception and
// callers check the result as they would for an unknown number; 7 shares the default class with 0
// to 3.
std::unique_ptr<CCharacter> CreateCharacterClass(int characterNumber) {
  switch (characterNumber) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 7:
      return std::unique_ptr<CCharacter>(new (std::nothrow) CCharacterDefault);
    case 4:
      return std::unique_ptr<CCharacter>(new (std::nothrow) CCharacter04);
    case 5:
      return std::unique_ptr<CCharacter>(new (std::nothrow) CCharacter05);
    case 6:
      return std::unique_ptr<CCharacter>(new (std::nothrow) CCharacter06);
    case 8:
      return std::unique_ptr<CCharacter>(new (std::nothrow) CCharacter08);
    case 9:
      return std::unique_ptr<CCharacter>(new (std::nothrow) CCharacter09);
    case 10:
      return std::unique_ptr<CCharacter>(new (std::nothrow) CCharacter10);
    case 11:
      return std::unique_ptr<CCharacter>(new (std::nothrow) CCharacter11);
    case 12:
      return std::unique_ptr<CCharacter>(new (std::nothrow) CCharacter12);
    default:
      return nullptr;
  }
}

// The two classes that add nothing define only their destructors here.
CCharacterDefault::~CCharacterDefault() = default;
CCharacter04::~CCharacter04() = default;

}  // namespace vq3
