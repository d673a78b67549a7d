// The demo set's files: a name is made once across all archives, and a
// stand-in is kept only where no contributor makes the name, in any archive
// (the game reads a name from the first archive that holds it, so a stand-in
// elsewhere could hide the real file); blank stand-ins give way to ones that
// picture the file. The set lists the stand-ins it kept, and only those, so
// that a check of the made set can tell the files still waiting for their
// painter.
#include "demo/demo_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using demo::Bytes;
using demo::DemoSet;

enum Kind { kMake, kStandIn, kBlank };

struct Offer {
  Kind kind;
  const char* archive;
  const char* name;
  std::uint8_t content;
};

// What the set holds: archive, name, content.
using Held = std::map<std::string, std::map<std::string, std::uint8_t>>;
// The stand-ins kept: name, archive.
using StandIns = std::map<std::string, std::string>;

struct SetCase {
  const char* label;
  std::vector<Offer> offers;
  bool ok;
  Held held;
  StandIns standIns;
};

class DemoSetFiles : public testing::TestWithParam<SetCase> {};

TEST_P(DemoSetFiles, HoldEachNameOnceAndNoStandInOfAMadeName) {
  const SetCase& c = GetParam();
  DemoSet set;
  for (const Offer& o : c.offers) {
    const Bytes bytes{o.content};
    if (o.kind == kMake) set.AddToArchive(o.archive, o.name, bytes);
    if (o.kind == kStandIn) set.AddPlaceholder(o.archive, o.name, bytes);
    if (o.kind == kBlank) set.AddBlankPlaceholder(o.archive, o.name, bytes);
  }
  set.FillPlaceholders();
  EXPECT_EQ(set.ok(), c.ok);
  if (!c.ok) return;
  Held held;
  for (const auto& [archive, files] : set.archives())
    for (const auto& [name, bytes] : files) {
      ASSERT_EQ(bytes.size(), 1u) << name;
      held[archive][name] = bytes[0];
    }
  EXPECT_EQ(held, c.held);
  EXPECT_EQ(set.standIns(), c.standIns);
}

INSTANTIATE_TEST_SUITE_P(
    Offers, DemoSetFiles,
    testing::Values(
        // A stand-in in the archive searched first, the picture in another.
        SetCase{"stand_in_elsewhere_gives_way",
                {{kStandIn, "vsobj2.dat", "obj/a.bmt", 1}, {kMake, "vsobj.dat", "obj/a.bmt", 2}},
                true,
                {{"vsobj.dat", {{"obj/a.bmt", 2}}}},
                {}},
        SetCase{"stand_in_in_the_same_archive_gives_way",
                {{kMake, "vsobj.dat", "obj/a.bmt", 2}, {kStandIn, "vsobj.dat", "obj/a.bmt", 1}},
                true,
                {{"vsobj.dat", {{"obj/a.bmt", 2}}}},
                {}},
        SetCase{"stand_in_of_another_letter_case_gives_way",
                {{kStandIn, "vsobj2.dat", "OBJ/A.BMT", 1}, {kMake, "vsobj.dat", "obj/a.bmt", 2}},
                true,
                {{"vsobj.dat", {{"obj/a.bmt", 2}}}},
                {}},
        SetCase{"stand_in_alone_is_kept",
                {{kStandIn, "vsobj.dat", "obj/a.bmt", 1}},
                true,
                {{"vsobj.dat", {{"obj/a.bmt", 1}}}},
                {{"obj/a.bmt", "vsobj.dat"}}},
        SetCase{"blank_gives_way_to_a_picture",
                {{kBlank, "vsobj.dat", "obj/a.bmt", 1}, {kStandIn, "vsobj.dat", "obj/a.bmt", 2}},
                true,
                {{"vsobj.dat", {{"obj/a.bmt", 2}}}},
                {{"obj/a.bmt", "vsobj.dat"}}},
        SetCase{"first_stand_in_offered_wins",
                {{kStandIn, "vsobj.dat", "obj/a.bmt", 1}, {kStandIn, "vsobj2.dat", "obj/a.bmt", 2}},
                true,
                {{"vsobj.dat", {{"obj/a.bmt", 1}}}},
                {{"obj/a.bmt", "vsobj.dat"}}},
        SetCase{"blank_alone_is_kept",
                {{kBlank, "vsobj2.dat", "obj/a.bmt", 1}},
                true,
                {{"vsobj2.dat", {{"obj/a.bmt", 1}}}},
                {{"obj/a.bmt", "vsobj2.dat"}}},
        SetCase{"made_in_two_archives_fails",
                {{kMake, "vsobj2.dat", "obj/a.bmt", 1}, {kMake, "vsobj.dat", "obj/a.bmt", 2}},
                false,
                {},
                {}},
        SetCase{"made_twice_in_another_letter_case_fails",
                {{kMake, "vsobj.dat", "obj/a.bmt", 1}, {kMake, "vsobj.dat", "OBJ/A.bmt", 2}},
                false,
                {},
                {}},
        SetCase{"other_names_are_kept_apart",
                {{kMake, "vsobj2.dat", "obj/a.bmt", 1}, {kBlank, "vsobj.dat", "obj/b.bmt", 2},
                 {kMake, "vsdat.dat", "dat/a.dat", 3}},
                true,
                {{"vsobj2.dat", {{"obj/a.bmt", 1}}},
                 {"vsobj.dat", {{"obj/b.bmt", 2}}},
                 {"vsdat.dat", {{"dat/a.dat", 3}}}},
                {{"obj/b.bmt", "vsobj.dat"}}}),
    [](const testing::TestParamInfo<SetCase>& info) { return info.param.label; });

TEST(DemoSetFiles, EmptyFilesFail) {
  DemoSet set;
  set.AddPlaceholder("vsobj.dat", "obj/a.bmt", {});
  EXPECT_FALSE(set.ok());
}

}  // namespace
