// Every archive the game opens at start must be there, also while no other
// concern has put a file into it: each holds a short note naming the set.
#include <string>

#include "demo/earlier/earlier_set.h"

namespace demo::earlier {

namespace {

void AddArchiveNotes(DemoSet& set) {
  for (const char* archive : {kObj2, kDat, kObj, kWav}) {
    const std::string text = std::string("virelquand 3.01a demo data: ") + archive + "\n";
    set.AddToArchive(archive, std::string("dat/") + archive + ".txt", Bytes(text.begin(), text.end()));
  }
}

}  // namespace

VQ_DEMO_CONTRIBUTOR("archives", AddArchiveNotes);

}  // namespace demo::earlier
