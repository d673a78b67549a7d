#pragma once
// The demo data set while it is being made: the files of each archive and the
// plain files beside them. Each concern of the builder (menus, fighters,
// stages, effects, sounds) lives in its own source file and adds its files
// through a contributor registered with VQ_DEMO_CONTRIBUTOR.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace demo {

using Bytes = std::vector<std::uint8_t>;

class DemoSet {
 public:
  // A file inside one of the archives: "vsobj.dat" (textures and meshes),
  // "vsdat.dat" (data tables) or "vswav.dat" (sounds). A name given twice,
  // in the same archive or in another one, is an error: two contributors
  // would fight over it, and the game reads only the copy of the archive it
  // searches first (letter case ignored).
  void AddToArchive(const std::string& archive, const std::string& name, Bytes bytes);
  void AddObj(const std::string& name, Bytes bytes) { AddToArchive("vsobj.dat", name, std::move(bytes)); }
  void AddDat(const std::string& name, Bytes bytes) { AddToArchive("vsdat.dat", name, std::move(bytes)); }
  void AddWav(const std::string& name, Bytes bytes) { AddToArchive("vswav.dat", name, std::move(bytes)); }
  // A plain file, by its path under the output folder ("bgm/bgm_001.ogg").
  void AddPlain(const std::string& path, Bytes bytes);
  // A stand-in for a file that another concern owns (a picture the battle
  // loads, say), so that the game finds it before that concern exists: it is
  // kept only when no contributor makes the name itself, in any archive, so
  // that it can never hide the real file from the game.
  void AddPlaceholder(const std::string& archive, const std::string& name, Bytes bytes);
  // A blank stand-in (a plain fill) that only makes the name loadable: it
  // gives way to a stand-in that pictures the file, too.
  void AddBlankPlaceholder(const std::string& archive, const std::string& name, Bytes bytes);
  // Puts in every stand-in whose name no contributor made (the first offered
  // of a name, blank ones last); run once, after the contributors.
  void FillPlaceholders();
  // Marks the set as failed, saying why on stderr.
  void Fail(const std::string& why);

  bool ok() const { return ok_; }
  const std::map<std::string, std::map<std::string, Bytes>>& archives() const { return archives_; }
  // The names FillPlaceholders put in as stand-ins (as offered, each with
  // its archive): the files no contributor makes.
  const std::map<std::string, std::string>& standIns() const { return standIns_; }
  const std::map<std::string, Bytes>& plainFiles() const { return plain_; }

 private:
  std::map<std::string, std::map<std::string, Bytes>> archives_;
  // Every name made, in lower case, and the archive that holds it.
  std::map<std::string, std::string> made_;
  std::map<std::string, Bytes> plain_;
  struct Placeholder {
    std::string archive;
    std::string name;
    Bytes bytes;
    bool blank;
  };
  void Offer(const std::string& archive, const std::string& name, Bytes bytes, bool blank);
  std::vector<Placeholder> placeholders_;
  std::map<std::string, std::string> standIns_;
  bool ok_ = true;
};

using Contributor = void (*)(DemoSet&);

// Contributors run in the order of their names, so the set is the same on
// every build whatever order the linker puts the files in.
class ContributorRegistration {
 public:
  ContributorRegistration(const char* name, Contributor contributor);
};
void RunContributors(DemoSet& set);

}  // namespace demo

#define VQ_DEMO_CONTRIBUTOR(name, function) \
  static const demo::ContributorRegistration vq_demo_contributor_##function(name, function)
