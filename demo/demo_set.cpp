#include "demo/demo_set.h"

#include <cstdio>
#include <utility>

namespace demo {

void DemoSet::AddToArchive(const std::string& archive, const std::string& name, Bytes bytes) {
  if (bytes.empty()) return Fail("nothing made for " + name);
  if (!archives_[archive].emplace(name, std::move(bytes)).second) Fail(name + " is made twice");
}

void DemoSet::AddPlain(const std::string& path, Bytes bytes) {
  if (bytes.empty()) return Fail("nothing made for " + path);
  if (!plain_.emplace(path, std::move(bytes)).second) Fail(path + " is made twice");
}

void DemoSet::AddPlaceholder(const std::string& archive, const std::string& name, Bytes bytes) {
  if (bytes.empty()) return Fail("nothing made for " + name);
  placeholders_[archive].emplace(name, std::move(bytes));
}

void DemoSet::FillPlaceholders() {
  for (auto& [archive, files] : placeholders_)
    for (auto& [name, bytes] : files) archives_[archive].emplace(name, std::move(bytes));
  placeholders_.clear();
}

void DemoSet::Fail(const std::string& why) {
  std::fprintf(stderr, "make_demo_data: %s\n", why.c_str());
  ok_ = false;
}

namespace {

std::map<std::string, Contributor>& Registry() {
  static std::map<std::string, Contributor> registry;
  return registry;
}

}  // namespace

ContributorRegistration::ContributorRegistration(const char* name, Contributor contributor) {
  Registry().emplace(name, contributor);
}

void RunContributors(DemoSet& set) {
  for (const auto& [name, contributor] : Registry()) contributor(set);
  set.FillPlaceholders();
}

}  // namespace demo
