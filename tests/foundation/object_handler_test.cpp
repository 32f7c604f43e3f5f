/*
 * Checks how field values turn into text and back, and how an object finds the system root above
 * it. A writer gives one "key=value" entry ending in a carriage return and a line feed, or empty
 * text when the value may be left out. A reader gets only the value part, and for most kinds of
 * field empty text means that the field stays as it is. The Codec test joins the two halves by
 * cutting the value out of a written entry and reading it into a field. The root tests build
 * parent chains in a scene, because text naming an object is resolved through the bodies
 * registered with the nearest root.
 */
#include "foundation/object_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "support/expect_vector.h"
#include "support/test_world.h"
#include "system/solar_system_handler.h"

namespace solar {
namespace {

using testing::TestWorld;
using Level = ObjectHandler::ResulutionTypes;

using testing::ExpectSameVector;

// ---- Writers ----

struct WriteRow {
  const char* name;
  // Holding the call as a function lets one table cover the overloads for text, numbers, vectors,
  // flags, metrics, objects and arrays. An empty entry in the row means that the value is left
  // out.
  std::function<std::string(const ObjectHandler&)> write;
  const char* entry;
};

class WriterTest : public ::testing::TestWithParam<WriteRow> {};

TEST_P(WriterTest, WritesOneEntryOrLeavesItOut) {
  // A handler that belongs to no scene is enough, and it can be const: writing these values needs
  // nothing but the arguments.
  const ObjectHandler codec;
  EXPECT_EQ(GetParam().write(codec), GetParam().entry);
}

using Strings = std::vector<std::string>;
using Floats = std::vector<float>;
using Vectors = std::vector<Vec3>;

// Single values are left out when they are empty text, zero, a vector of almost no length,
// AsSolarSystem or a null object; false is written all the same. Arrays are left out only when
// they have no items, since a skipped zero or empty item would shift those after it. Floats are
// written with up to seven significant digits: 1.2345678 becomes 1.234568. The vector rows place
// the limit on length somewhere between 0.000009, left out, and 0.0001, written.
const WriteRow kWriteRows[] = {
    {"text", [](const ObjectHandler& c) { return c.GetStrData("Name", "Sun"); }, "Name=Sun\r\n"},
    {"text_with_blanks_kept", [](const ObjectHandler& c) { return c.GetStrData("K", " a b "); },
     "K= a b \r\n"},
    {"empty_text_left_out", [](const ObjectHandler& c) { return c.GetStrData("K", ""); }, ""},
    {"std_string", [](const ObjectHandler& c) { return c.GetStrData("K", std::string("v")); },
     "K=v\r\n"},
    {"float", [](const ObjectHandler& c) { return c.GetStrData("Radius", 2.5f); },
     "Radius=2.5\r\n"},
    {"negative_float", [](const ObjectHandler& c) { return c.GetStrData("K", -3.0f); }, "K=-3\r\n"},
    {"float_seven_digits", [](const ObjectHandler& c) { return c.GetStrData("K", 1.2345678f); },
     "K=1.234568\r\n"},
    {"zero_float_left_out", [](const ObjectHandler& c) { return c.GetStrData("K", 0.0f); }, ""},
    {"negative_zero_float_left_out",
     [](const ObjectHandler& c) { return c.GetStrData("K", -0.0f); }, ""},
    {"vector", [](const ObjectHandler& c) { return c.GetStrData("V", Vec3(1.0f, -2.5f, 3.0f)); },
     "V=1,-2.5,3\r\n"},
    {"vector_with_zero_components",
     [](const ObjectHandler& c) { return c.GetStrData("V", Vec3(0.0f, 0.0f, 7.25f)); },
     "V=0,0,7.25\r\n"},
    {"zero_vector_left_out", [](const ObjectHandler& c) { return c.GetStrData("V", Vec3()); }, ""},
    {"vector_of_length_0_000009_left_out",
     [](const ObjectHandler& c) { return c.GetStrData("V", Vec3(0.000009f, 0.0f, 0.0f)); }, ""},
    {"vector_of_length_0_000009_on_two_axes_left_out",
     [](const ObjectHandler& c) {
       // Two equal components of about 0.00000636 give a length of 0.00000636 times the square
       // root of 2, which is 0.000009 again. The length decides, not the number of axes in use.
       return c.GetStrData("V", Vec3(0.0f, 0.0000063639610f, 0.0000063639610f));
     },
     ""},
    {"vector_of_length_0_0001_written",
     [](const ObjectHandler& c) { return c.GetStrData("V", Vec3(0.0001f, 0.0f, 0.0f)); },
     "V=0.0001,0,0\r\n"},
    {"true", [](const ObjectHandler& c) { return c.GetStrData("B", true); }, "B=True\r\n"},
    {"false_written_too", [](const ObjectHandler& c) { return c.GetStrData("B", false); },
     "B=False\r\n"},
    {"metric_as_solar_system_left_out",
     [](const ObjectHandler& c) { return c.GetStrData("M", PlanetMetric::AsSolarSystem); }, ""},
    {"metric_as_round_about",
     [](const ObjectHandler& c) { return c.GetStrData("M", PlanetMetric::AsRoundAbout); },
     "M=AsRoundAbout\r\n"},
    {"metric_custom",
     [](const ObjectHandler& c) { return c.GetStrData("M", PlanetMetric::Custom); },
     "M=Custom\r\n"},
    {"null_object_left_out",
     [](const ObjectHandler& c) { return c.GetStrData("P", static_cast<SceneObject*>(nullptr)); },
     ""},
    {"text_array",
     [](const ObjectHandler& c) {
       return c.GetStrArrayData("K", Strings{"a", "b"});
     },
     "K=a;b\r\n"},
    {"text_array_keeps_empty_items",
     [](const ObjectHandler& c) {
       // The empty item leaves two separators side by side, so "b" keeps its place as the third
       // item.
       return c.GetStrArrayData("K", Strings{"a", "", "b"});
     },
     "K=a;;b\r\n"},
    {"empty_array_left_out",
     [](const ObjectHandler& c) { return c.GetStrArrayData("K", Strings{}); }, ""},
    {"array_of_one_empty_text",
     [](const ObjectHandler& c) { return c.GetStrArrayData("K", Strings{""}); }, "K=\r\n"},
    {"float_array_writes_zero",
     [](const ObjectHandler& c) {
       // A single zero float would be left out; inside an array it is written, so that 2.5 stays
       // the second item.
       return c.GetStrArrayData("K", Floats{0.0f, 2.5f});
     },
     "K=0;2.5\r\n"},
    {"float_array_negative_zero",
     [](const ObjectHandler& c) { return c.GetStrArrayData("K", Floats{-0.0f}); }, "K=0\r\n"},
    {"float_array_seven_digits",
     [](const ObjectHandler& c) {
       return c.GetStrArrayData("K", Floats{1.2345678f, -1.0f});
     },
     "K=1.234568;-1\r\n"},
    {"empty_float_array_left_out",
     [](const ObjectHandler& c) { return c.GetStrArrayData("K", Floats{}); }, ""},
    {"vector_array_writes_zero_vector",
     [](const ObjectHandler& c) {
       // Commas separate the components of one vector and semicolons the vectors, so the two
       // levels can be told apart when read.
       return c.GetStrArrayData("K", Vectors{Vec3(), Vec3(1.0f, 2.0f, 3.5f)});
     },
     "K=0,0,0;1,2,3.5\r\n"},
    {"vector_array_writes_negative_zero_as_zero",
     [](const ObjectHandler& c) {
       // The sign of a negative zero is dropped for each component, giving "0" and not "-0".
       return c.GetStrArrayData("K", Vectors{Vec3(-0.0f, 0.0f, -0.0f)});
     },
     "K=0,0,0\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Rows, WriterTest, ::testing::ValuesIn(kWriteRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Objects are written by name only. A null item becomes an empty place between separators, so an
// array holding one null gives "K=", unlike an array with no items, which gives no entry.
TEST(Writer, NamedObjectsAreWrittenByTheirNames) {
  TestWorld world;
  SceneObject& earth = world.GetScene().CreateObject("Earth");
  SceneObject& moon = world.GetScene().CreateObject("Moon");
  const ObjectHandler codec;
  EXPECT_EQ(codec.GetStrData("Parent", &earth), "Parent=Earth\r\n");
  EXPECT_EQ(codec.GetStrArrayData("K", std::vector<SceneObject*>{&earth, nullptr, &moon}),
            "K=Earth;;Moon\r\n");
  EXPECT_EQ(codec.GetStrArrayData("K", std::vector<SceneObject*>{nullptr}), "K=\r\n");
}

// ---- Readers ----

TEST(SetValue, EmptyTextLeavesEveryKindOfFieldAsItIs) {
  // Empty text means that no value was given, which is different from a value of zero: the
  // starting values are all non-zero, so a reader that cleared its field would be caught.
  ObjectHandler codec;
  std::string text = "old";
  float number = 4.5f;
  int32_t whole = 9;
  Vec3 vector(1.0f, 2.0f, 3.0f);
  codec.SetValue(text, "");
  codec.SetValue(number, "");
  codec.SetValue(whole, "");
  codec.SetValue(vector, "");
  EXPECT_EQ(text, "old");
  EXPECT_EQ(number, 4.5f);
  EXPECT_EQ(whole, 9);
  ExpectSameVector(vector, Vec3(1.0f, 2.0f, 3.0f));
}

// Nothing is trimmed or split in a text field. A single blank is a value and replaces the old
// text; only empty text leaves it.
TEST(SetValue, TextFieldTakesTheTextUnchanged) {
  ObjectHandler codec;
  for (const char* value : {"Sun", " Sun ", "\tx", "a=b", " ", "1,2,3"}) {
    SCOPED_TRACE(std::string("\"") + value + "\"");
    std::string field = "old";
    codec.SetValue(field, value);
    EXPECT_EQ(field, value);
  }
}

TEST(SetValue, FloatFieldKeepsItsValueWhenTheTextDoesNotConvert) {
  struct Row {
    const char* text;
    float expected;
  };
  // The field starts at 7, so 7 in a row means that the text was refused. Blanks around the
  // number, a plus sign and an exponent are accepted. Refused are text with anything left over,
  // such as "2.5x", a comma as decimal point, nan and the infinities, and "1e39", which is above
  // the largest float of about 3.4e38.
  const Row rows[] = {
      {"2.5", 2.5f}, {" -3 ", -3.0f}, {"1e3", 1000.0f}, {"+0.5", 0.5f}, {"0", 0.0f},
      {"abc", 7.0f}, {"nan", 7.0f},   {"inf", 7.0f},    {"1e39", 7.0f}, {"2.5x", 7.0f},
      {"1,5", 7.0f}, {" ", 7.0f},     {"-inf", 7.0f},   {"+-2", 7.0f},
  };
  ObjectHandler codec;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("\"") + row.text + "\"");
    float field = 7.0f;
    codec.SetValue(field, row.text);
    EXPECT_EQ(field, row.expected);
  }
}

TEST(SetValue, IntegerFieldKeepsItsValueWhenTheTextDoesNotConvert) {
  struct Row {
    const char* text;
    int32_t expected;
  };
  // The whole 32-bit range is the limit: 2147483647 is read, while 2147483648 is one too many and
  // leaves 7 in place rather than wrapping round. "1e2" is refused although it names a whole
  // number, since only plain digits with a sign count.
  const Row rows[] = {
      {"12", 12},         {" -4 ", -4}, {"+3", 3},    {"0", 0},
      {"1.5", 7},         {"abc", 7},   {"nan", 7},   {"2147483648", 7},
      {"-2147483649", 7}, {"1e2", 7},   {"12abc", 7}, {"2147483647", 2147483647},
  };
  ObjectHandler codec;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("\"") + row.text + "\"");
    int32_t field = 7;
    codec.SetValue(field, row.text);
    EXPECT_EQ(field, row.expected);
  }
}

struct VectorRow {
  const char* name;
  const char* text;
  Vec3 expected;
};

class VectorReadTest : public ::testing::TestWithParam<VectorRow> {};

TEST_P(VectorReadTest, ReadsThreeCommaSeparatedPartsWithZeroForTheRest) {
  ObjectHandler codec;
  // The nines show which components were written: "1,2" has to give 1, 2, 0 and not 1, 2, 9.
  // Unlike a float field, a vector does not keep its old value where a part fails to convert; that
  // part becomes zero.
  Vec3 field(9.0f, 9.0f, 9.0f);
  codec.SetValue(field, GetParam().text);
  ExpectSameVector(field, GetParam().expected);
}

// Parts are split at commas and read one by one, so a bad part spoils only its own component:
// "a,2,3" gives 0, 2, 3. "1;2;3" has no comma and is a single part that does not convert, so the
// vector is zero. A fourth part is dropped without being judged.
const VectorRow kVectorRows[] = {
    {"three_parts", "1,2,3", Vec3(1.0f, 2.0f, 3.0f)},
    {"fractions_and_signs", "-0.5,+2.25,1e2", Vec3(-0.5f, 2.25f, 100.0f)},
    {"blanks_around_components", " 1 ,\t2 , 3 ", Vec3(1.0f, 2.0f, 3.0f)},
    {"two_parts", "1,2", Vec3(1.0f, 2.0f, 0.0f)},
    {"one_part", "4", Vec3(4.0f, 0.0f, 0.0f)},
    {"trailing_comma", "1,2,", Vec3(1.0f, 2.0f, 0.0f)},
    {"fourth_part_ignored", "1,2,3,4", Vec3(1.0f, 2.0f, 3.0f)},
    {"fourth_part_not_a_number_ignored", "1,2,3,x", Vec3(1.0f, 2.0f, 3.0f)},
    {"first_part_not_a_number", "a,2,3", Vec3(0.0f, 2.0f, 3.0f)},
    {"middle_part_empty", "1,,3", Vec3(1.0f, 0.0f, 3.0f)},
    {"last_part_nan", "1,2,nan", Vec3(1.0f, 2.0f, 0.0f)},
    {"only_commas", ",,", Vec3(0.0f, 0.0f, 0.0f)},
    {"no_number_at_all", "abc", Vec3(0.0f, 0.0f, 0.0f)},
    {"wrong_separator", "1;2;3", Vec3(0.0f, 0.0f, 0.0f)},
};

INSTANTIATE_TEST_SUITE_P(Rows, VectorReadTest, ::testing::ValuesIn(kVectorRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Levels treat empty text differently from the other fields: it sets Default instead of leaving
// the field. Other text must match a name exactly, in case and without blanks, or the field keeps
// its level; numbers such as "3" are not accepted.
TEST(SetValueResulutionTypes, ExactNamesOnly) {
  struct Row {
    const char* text;
    Level before;
    Level after;
  };
  const Row rows[] = {
      {"", Level::HI, Level::Default},     {"Default", Level::LO, Level::Default},
      {"LO", Level::HI, Level::LO},        {"MID", Level::HI, Level::MID},
      {"HI", Level::LO, Level::HI},        {"HI ", Level::MID, Level::MID},
      {" LO", Level::MID, Level::MID},     {"hi", Level::MID, Level::MID},
      {"default", Level::MID, Level::MID}, {"Mid", Level::LO, Level::LO},
      {"3", Level::LO, Level::LO},         {"HIGH", Level::LO, Level::LO},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("\"") + row.text + "\"");
    // Starts from a level other than the one expected after a match, so a reader that did nothing
    // would fail those rows. In the rows that are refused, before and after are the same.
    Level field = row.before;
    ObjectHandler::SetValueResulutionTypes(field, row.text);
    EXPECT_EQ(field, row.after);
  }
}

TEST(SetValueArray, ReplacesTheArrayWithOneItemPerText) {
  ObjectHandler codec;
  // Four old items against three new texts: the array must shrink. "x" gives 0 and not the 6 that
  // stood in its place, because items are built anew and not read over the old ones.
  std::vector<float> numbers{5.0f, 6.0f, 7.0f, 8.0f};
  codec.SetValueArray(numbers, {"1", "x", "2.5"});
  EXPECT_EQ(numbers, (std::vector<float>{1.0f, 0.0f, 2.5f}));

  std::vector<std::string> texts{"old"};
  // An empty text gives an empty item here. It is not skipped, so the number of items equals the
  // number of texts.
  codec.SetValueArray(texts, {"a", "", " b "});
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "", " b "}));

  std::vector<Vec3> vectors{Vec3(9.0f, 9.0f, 9.0f)};
  codec.SetValueArray(vectors, {"1,2,3", "4", ""});
  ASSERT_EQ(vectors.size(), 3u);
  ExpectSameVector(vectors[0], Vec3(1.0f, 2.0f, 3.0f));
  ExpectSameVector(vectors[1], Vec3(4.0f, 0.0f, 0.0f));
  ExpectSameVector(vectors[2], Vec3(0.0f, 0.0f, 0.0f));

  // An empty list clears the array, whereas empty text given to a single field leaves that field
  // as it was.
  codec.SetValueArray(numbers, {});
  EXPECT_TRUE(numbers.empty());
}

TEST(Codec, WrittenValuesReadBackIntoTheSameFields) {
  ObjectHandler codec;
  // Takes what lies between the first equals sign and the two line-end characters. For
  // "K=2.5\r\n", of 7 characters with the sign at index 1, the length is 7 - 1 - 1 - 2 = 3, which
  // gives "2.5".
  auto valueOf = [](const std::string& entry) {
    const size_t equals = entry.find('=');
    return entry.substr(equals + 1, entry.size() - equals - 1 - 2);
  };
  // The values have few enough digits for the seven that are written, so exact equality can be
  // asked for. Zero is absent because its entry is empty and the field would hold 0 merely from
  // its start.
  for (float value : {2.5f, -149600.0f, 0.001f, 6.371f, 1e-20f, 3e30f}) {
    SCOPED_TRACE(value);
    float field = 0.0f;
    codec.SetValue(field, valueOf(codec.GetStrData("K", value)));
    EXPECT_EQ(field, value);
  }
  for (Vec3 value :
       {Vec3(1.0f, -2.5f, 0.0f), Vec3(0.0001f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 23.44f)}) {
    // Starts at 7 on each axis, so the zero components must really be read from the text.
    Vec3 field(7.0f, 7.0f, 7.0f);
    codec.SetValue(field, valueOf(codec.GetStrData("K", value)));
    ExpectSameVector(field, value);
  }
  for (bool value : {true, false}) {
    bool field = !value;
    codec.SetValue(field, valueOf(codec.GetStrData("K", value)));
    EXPECT_EQ(field, value);
  }
  for (PlanetMetric value : {PlanetMetric::AsRoundAbout, PlanetMetric::Custom}) {
    // Starts from the one metric the writer leaves out, which is also why that metric is not among
    // the values tried.
    PlanetMetric field = PlanetMetric::AsSolarSystem;
    codec.SetValue(field, valueOf(codec.GetStrData("K", value)));
    EXPECT_EQ(field, value);
  }
}

// ---- The system root above an object ----

class RootLookupTest : public ::testing::Test {
 protected:
  // Without a parent the object stands at the top of the scene, so a search upwards ends there.
  SceneObject& Object(const std::string& name, SceneObject* parent = nullptr) {
    return world.GetScene().CreateObject(name, parent);
  }
  // Having this component is what makes an object a root; its name and its place in the tree do
  // not matter.
  static SolarSystemHandler& MakeRoot(SceneObject& object) {
    return object.AddComponent<SolarSystemHandler>();
  }

  TestWorld world;
};

// The search goes from the object towards the top and stops at the first root. Deep passes Group,
// which is no root, and ends at Inner without reaching Outer; Beside, directly below Outer, finds
// Outer.
TEST_F(RootLookupTest, FindsTheNearestRootOnTheObjectOrAbove) {
  SceneObject& outer = Object("Outer");
  SolarSystemHandler& outerRoot = MakeRoot(outer);
  SceneObject& inner = Object("Inner", &outer);
  SolarSystemHandler& innerRoot = MakeRoot(inner);
  SceneObject& group = Object("Group", &inner);
  SceneObject& deep = Object("Deep", &group);
  ObjectHandler& deepHandler = deep.AddComponent<ObjectHandler>();
  SceneObject& beside = Object("Beside", &outer);
  ObjectHandler& besideHandler = beside.AddComponent<ObjectHandler>();

  EXPECT_EQ(deepHandler.SolarSystem(), &inner);
  EXPECT_EQ(deepHandler.GetSolarSystemHandler(), &innerRoot);
  EXPECT_EQ(besideHandler.SolarSystem(), &outer);
  EXPECT_EQ(besideHandler.GetSolarSystemHandler(), &outerRoot);
  // A root finds itself.
  EXPECT_EQ(innerRoot.SolarSystem(), &inner);
  EXPECT_EQ(innerRoot.GetSolarSystemHandler(), &innerRoot);
}

// When the top is reached without a root, both the object and its handler come back as null, so
// callers have to be ready for that.
TEST_F(RootLookupTest, NoRootAboveGivesNull) {
  SceneObject& top = Object("Top");
  SceneObject& child = Object("Child", &top);
  ObjectHandler& handler = child.AddComponent<ObjectHandler>();
  EXPECT_EQ(handler.SolarSystem(), nullptr);
  EXPECT_EQ(handler.GetSolarSystemHandler(), nullptr);
}

TEST_F(RootLookupTest, TheRootFoundFirstIsKept) {
  SceneObject& first = Object("First");
  SolarSystemHandler& firstRoot = MakeRoot(first);
  SceneObject& second = Object("Second");
  MakeRoot(second);
  SceneObject& body = Object("Body", &first);
  ObjectHandler& handler = body.AddComponent<ObjectHandler>();

  // This first call is part of the setup: it is what makes the handler keep First. Without it, the
  // search would start only after the move and find Second.
  ASSERT_EQ(handler.SolarSystem(), &first);
  body.GetTransform().SetParent(&second.GetTransform());
  EXPECT_EQ(handler.SolarSystem(), &first);
  EXPECT_EQ(handler.GetSolarSystemHandler(), &firstRoot);
}

TEST_F(RootLookupTest, AKeptRootThatIsGoneIsLookedForAgain) {
  SceneObject& first = Object("First");
  MakeRoot(first);
  SceneObject& second = Object("Second");
  SolarSystemHandler& secondRoot = MakeRoot(second);
  SceneObject& body = Object("Body", &first);
  ObjectHandler& handler = body.AddComponent<ObjectHandler>();
  // Makes the handler keep First as its root, so that the destruction below leaves it with a kept
  // root that is gone.
  ASSERT_EQ(handler.GetSolarSystemHandler(),
            handler.SolarSystem()->GetComponent<SolarSystemHandler>());

  // Body is moved before First is destroyed, so it no longer stands below the object that goes
  // away.
  body.GetTransform().SetParent(&second.GetTransform());
  world.GetScene().Destroy(first);
  // No step of the world lies between the destruction and this call: a destroyed root has to count
  // as gone at once, and the search starts again from the new parent.
  EXPECT_EQ(handler.GetSolarSystemHandler(), &secondRoot);
  EXPECT_EQ(handler.SolarSystem(), &second);

  // Away from every root, there is none to find.
  body.GetTransform().SetParent(nullptr);
  world.GetScene().Destroy(second);
  // The kept root is gone and the new search finds nothing, so the answer is null and not the old
  // pointer.
  EXPECT_EQ(handler.GetSolarSystemHandler(), nullptr);
  EXPECT_EQ(handler.SolarSystem(), nullptr);
}

// Only bodies registered with the root count. Venus is a child of the same root but was never
// added, so its name gives null. The name must also match in case and blanks: "earth" and "Earth "
// find nothing.
TEST_F(RootLookupTest, ObjectFieldReadsTheBodyRegisteredUnderExactlyThatName) {
  SceneObject& rootObject = Object("SolarSystem");
  SolarSystemHandler& root = MakeRoot(rootObject);
  SceneObject& earth = Object("Earth", &rootObject);
  SceneObject& mars = Object("Mars", &rootObject);
  root.AddTargetObject(earth);
  root.AddTargetObject(mars);
  Object("Venus", &rootObject);  // exists, but not registered
  ObjectHandler& handler = Object("Reader", &rootObject).AddComponent<ObjectHandler>();

  struct Row {
    const char* text;
    SceneObject* expected;
  };
  const Row rows[] = {
      {"Earth", &earth},   {"Mars", &mars},    {"earth", nullptr}, {" Earth", nullptr},
      {"Earth ", nullptr}, {"Venus", nullptr}, {"Pluto", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("\"") + row.text + "\"");
    // Mars is passed in as the current value, yet "Pluto" gives null and not Mars: text that names
    // no registered body does not keep the old one.
    EXPECT_EQ(handler.GetValueByString(Ref<SceneObject>(&mars), row.text).Get(), row.expected);
  }

  Ref<SceneObject> field;
  handler.SetValue(field, "Earth");
  EXPECT_EQ(field.Get(), &earth);
  // Empty text leaves an object field alone as well, so it still refers to Earth.
  handler.SetValue(field, "");
  EXPECT_EQ(field.Get(), &earth);
}

// An object called "Earth" is in the scene, but with no root above the reader there is no register
// to look in, and the scene itself is not searched.
TEST_F(RootLookupTest, ObjectFieldReadsNoneWithoutARoot) {
  SceneObject& lone = Object("Earth");
  ObjectHandler& handler = Object("Reader").AddComponent<ObjectHandler>();
  EXPECT_EQ(handler.GetValueByString(Ref<SceneObject>(&lone), "Earth").Get(), nullptr);
}

}  // namespace
}  // namespace solar
