#include "demo/demo_set.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace demo {

namespace {

// The archive reader finds names whatever their letter case.
std::string Key(const std::string& name) {
  std::string key = name;
  // The unsigned char cast keeps tolower defined for bytes above 127; "OBJ/Tex.bmt" becomes
  // "obj/tex.bmt".
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

void DemoSet::AddToArchive(const std::string& archive, const std::string& name, Bytes bytes) {
  if (bytes.empty()) return Fail("nothing made for " + name);
  // Folding case makes "A.bmt" in vsobj.dat clash with "a.bmt" in vsobj2.dat, and at->second names
  // the archive that was first.
  const auto [at, added] = made_.emplace(Key(name), archive);
  if (!added) return Fail(name + " is made twice (" + at->second + ", " + archive + ")");
  archives_[archive].emplace(name, std::move(bytes));
}

void DemoSet::AddPlain(const std::string& path, Bytes bytes) {
  if (bytes.empty()) return Fail("nothing made for " + path);
  // Plain paths are compared exactly, without folding case.
  if (!plain_.emplace(path, std::move(bytes)).second) Fail(path + " is made twice");
}

void DemoSet::AddPlaceholder(const std::string& archive, const std::string& name, Bytes bytes) {
  Offer(archive, name, std::move(bytes), false);
}

void DemoSet::AddBlankPlaceholder(const std::string& archive, const std::string& name, Bytes bytes) {
  Offer(archive, name, std::move(bytes), true);
}

void DemoSet::Offer(const std::string& archive, const std::string& name, Bytes bytes, bool blank) {
  if (bytes.empty()) return Fail("nothing made for " + name);
  placeholders_.push_back({archive, name, std::move(bytes), blank});
}

void DemoSet::FillPlaceholders() {
  // A name made in any archive needs no stand-in: one in an archive the game
  // searches earlier would hide the real file.
  for (bool blank : {false, true})
    for (Placeholder& p : placeholders_)
      if (p.blank == blank && made_.emplace(Key(p.name), p.archive).second) {
        // The emplace succeeds once per folded name, so the first non-blank offer wins, then the
        // first blank one.
        standIns_.emplace(p.name, p.archive);
        archives_[p.archive].emplace(p.name, std::move(p.bytes));
      }
  placeholders_.clear();
}

// Failures never stop the build, so every error is printed; ok_ never returns to true.
void DemoSet::Fail(const std::string& why) {
  std::fprintf(stderr, "make_demo_data: %s\n", why.c_str());
  ok_ = false;
}

namespace {

std::map<std::string, Contributor>& Registry() {
  // A local static exists before any registration in another file uses it.
  static std::map<std::string, Contributor> registry;
  return registry;
}

}  // namespace

ContributorRegistration::ContributorRegistration(const char* name, Contributor contributor) {
  // On a repeated name, emplace keeps the first contributor and drops the later one.
  Registry().emplace(name, contributor);
}

void RunContributors(DemoSet& set) {
  for (const auto& [name, contributor] : Registry()) contributor(set);
  // This runs last, so made_ already holds every real name.
  set.FillPlaceholders();
}

}  // namespace demo
