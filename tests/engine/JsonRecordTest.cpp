// Records are the stored form of the player's profile: the text must be exactly the compact JSON
// in declaration order, and a reader must be forgiving about order, extras and gaps but never
// about types.
#include "engine/JsonRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::OrderedJson;
using engine::ReadRecord;
using engine::WriteRecord;

// The fixed underlying type sets the range a reader accepts: 256 is refused because it does not
// fit a uint8_t. The value is stored as its number, so renumbering an enumerator changes what
// saved text means.
enum class Finish : std::uint8_t { Blued = 1, Stainless = 2 };
enum Plain { kPlainFirst, kPlainSeventh = 7 };

struct Sight {
    bool mounted = false;
    float zoom = 1.0f;
    bool operator==(const Sight&) const = default;
};
// The order of names here is the order of members in the written text.
ARMORY_RECORD(Sight, mounted, zoom)

// Members deliberately not in alphabetical order, with defaults that differ from zero.
struct GunSave {
    int gunId = 3;
    bool unlocked = true;
    std::string name = "AK";
    double weight = 3.5;
    Finish finish = Finish::Blued;
    Plain plain = kPlainFirst;
    std::vector<int> levels = {1, 2};
    // This default differs from Sight's own {false, 1.0f}, so a test can tell whose default
    // survives when the stored sight has a gap.
    Sight sight = {true, 4.0f};
    std::vector<Sight> spares;
    // The elements of std::vector<bool> are proxies rather than bool references, so nested lists
    // of bool exercise a case that a vector of int does not.
    std::vector<std::vector<bool>> grid;
    std::uint16_t rounds = 30;
    bool operator==(const GunSave&) const = default;
};
// Equality compares every member of the struct, so a member left out of this list would come back
// with its default and break the round trip whenever its value differs from that default.
ARMORY_RECORD(GunSave, gunId, unlocked, name, weight, finish, plain, levels, sight, spares, grid, rounds)

struct Wide {
    // The 64-bit extremes do not all fit a double exactly, so a reader or writer that went through
    // floating point would lose digits here.
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::uint64_t top = 0;
    std::int8_t tiny = 0;
    bool operator==(const Wide&) const = default;
};
ARMORY_RECORD(Wide, low, high, top, tiny)

struct Empty {};
ARMORY_RECORD(Empty)

GunSave SampleGun() {
    GunSave gun;
    gun.gunId = 12;
    gun.unlocked = false;
    // Multi-byte UTF-8 sequences must go out as they are, while the quotes and the backslash must
    // be escaped. The space after \xa9 also ends that hex escape.
    gun.name = "Caf\xc3\xa9 \"9mm\" \\ \xf0\x9f\x94\xab";
    gun.weight = 0.25;
    gun.finish = Finish::Stainless;
    gun.plain = kPlainSeventh;
    // An empty list is a real value: reading it back must clear the default {1, 2}, not leave it
    // in place.
    gun.levels = {};
    // 0.1f has to be written as 0.1. Widened to double first, it would print as
    // 0.10000000149011612.
    gun.sight = {false, 0.1f};
    gun.spares = {{true, 2.0f}, {false, -1.5f}};
    gun.grid = {{true, false}, {}};
    gun.rounds = 65535;
    return gun;
}

TEST(JsonRecordTest, WritesCompactJsonInDeclarationOrder) {
    // Whole floats keep their fraction, 2.0 and not 2, while enums are plain numbers: Stainless is
    // 2 and kPlainSeventh is 7.
    EXPECT_EQ(WriteRecord(SampleGun()),
              "{\"gunId\":12,\"unlocked\":false,\"name\":\"Caf\xc3\xa9 \\\"9mm\\\" \\\\ \xf0\x9f\x94\xab\","
              "\"weight\":0.25,\"finish\":2,\"plain\":7,\"levels\":[],\"sight\":{\"mounted\":false,\"zoom\":0.1},"
              "\"spares\":[{\"mounted\":true,\"zoom\":2.0},{\"mounted\":false,\"zoom\":-1.5}],"
              "\"grid\":[[true,false],[]],\"rounds\":65535}");
    EXPECT_EQ(WriteRecord(Empty{}), "{}");
    EXPECT_TRUE(ReadRecord<Empty>(R"({"unknown":1})").Ok());
}

TEST(JsonRecordTest, ReadsBackWhatItWrote) {
    const GunSave gun = SampleGun();
    const auto read = ReadRecord<GunSave>(WriteRecord(gun));
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(*read.value, gun);

    // Each signed member gets an end of its range and top gets the unsigned maximum, which no
    // signed 64-bit integer can hold.
    const Wide wide{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                    std::numeric_limits<std::uint64_t>::max(), -128};
    const auto readWide = ReadRecord<Wide>(WriteRecord(wide));
    ASSERT_TRUE(readWide.Ok()) << readWide.error;
    EXPECT_EQ(*readWide.value, wide);
}

TEST(JsonRecordTest, ReadsAnyOrderIgnoresUnknownMembersAndKeepsDefaultsForMissingOnes) {
    // The unknown members sit at both levels, one of them holding nested arrays and a null, so
    // skipping must cover whole subtrees. The zoom is given as the integer 2, which a float member
    // accepts.
    const auto read = ReadRecord<GunSave>(
        R"({"rounds":7,"extra":{"deep":[1,{"x":null}]},"sight":{"zoom":2,"colour":"red"},"gunId":9,"levels":[5]})");
    ASSERT_TRUE(read.Ok()) << read.error;
    GunSave expected;
    expected.rounds = 7;
    expected.gunId = 9;
    expected.levels = {5};          // replaced, not appended to the default {1, 2}
    expected.sight = {true, 2.0f};  // the missing "mounted" keeps the default the parent gives it
    EXPECT_EQ(*read.value, expected);

    const auto empty = ReadRecord<GunSave>("{}");
    ASSERT_TRUE(empty.Ok()) << empty.error;
    EXPECT_EQ(*empty.value, GunSave{});
}

TEST(JsonRecordTest, AMemberOfTheWrongTypeMakesTheRecordUnreadable) {
    struct Case {
        const char* json;
        // The quotes are part of the searched text. An error that named only "zoom" would not
        // match "sight.zoom", so the full path from the root is required, with list indexes
        // counted from zero.
        const char* member;  // as the error must name it
    };
    // Integer limits are tried one step outside: 2147483648 and -2147483649 for int, -1 and 65536
    // for uint16_t. The last zoom lies halfway between the largest finite float and 2^128, where
    // rounding to even gives infinity, so the check cannot simply compare against infinity as a
    // double.
    const Case cases[] = {
        {R"({"unlocked":1})", "\"unlocked\""},  // nlohmann alone would take 0 and 1 as bools
        {R"({"unlocked":"true"})", "\"unlocked\""},
        {R"({"unlocked":null})", "\"unlocked\""},
        {R"({"gunId":1.5})", "\"gunId\""},
        {R"({"gunId":2.0})", "\"gunId\""},  // a JSON float even when whole
        {R"({"gunId":"1"})", "\"gunId\""},
        {R"({"gunId":true})", "\"gunId\""},
        {R"({"gunId":2147483648})", "\"gunId\""},
        {R"({"gunId":-2147483649})", "\"gunId\""},
        {R"({"rounds":-1})", "\"rounds\""},
        {R"({"rounds":65536})", "\"rounds\""},
        {R"({"weight":"1"})", "\"weight\""},
        {R"({"weight":false})", "\"weight\""},
        {R"({"finish":1.5})", "\"finish\""},
        {R"({"finish":256})", "\"finish\""},  // outside the underlying uint8_t
        {R"({"name":5})", "\"name\""},
        {R"({"levels":{}})", "\"levels\""},
        {R"({"levels":[1,"2"]})", "\"levels[1]\""},
        {R"({"sight":[]})", "\"sight\""},
        {R"({"sight":{"zoom":"x"}})", "\"sight.zoom\""},
        {R"({"sight":{"zoom":1e39}})", "\"sight.zoom\""},                    // beyond a float
        {R"({"sight":{"zoom":-3.4028235677973366e38}})", "\"sight.zoom\""},  // would round to -infinity
        {R"({"spares":[{},{"mounted":0}]})", "\"spares[1].mounted\""},
        {R"({"grid":[[true],[false,1]]})", "\"grid[1][1]\""},
    };
    for (const Case& c : cases) {
        const auto read = ReadRecord<GunSave>(c.json);
        EXPECT_FALSE(read.Ok()) << c.json;
        EXPECT_NE(read.error.find(c.member), std::string::npos) << c.json << " -> " << read.error;
    }
}

TEST(JsonRecordTest, TextThatIsNotAJsonObjectIsUnreadable) {
    // These cover three kinds of failure: valid JSON whose root is not an object, broken or
    // trailing text such as a second object, and content a parser must refuse. Each must give a
    // non-empty error.
    const std::string texts[] = {
        "",
        "[]",
        "3",
        "\"gunId\"",
        "null",
        "{",
        R"({"gunId":1} {})",
        R"({"gunId":1,})",
        "{\"name\":\"\xff\"}",  // not UTF-8
        "{\"gunId\":1e400}",    // not a representable number
    };
    for (const std::string& text : texts) {
        const auto read = ReadRecord<GunSave>(text);
        EXPECT_FALSE(read.Ok()) << text;
        EXPECT_FALSE(read.error.empty()) << text;
    }
}

TEST(JsonRecordTest, FloatMembersAcceptAnyJsonNumberAndReadBackBitForBit) {
    const auto whole = ReadRecord<Sight>(R"({"zoom":2})");
    ASSERT_TRUE(whole.Ok()) << whole.error;
    EXPECT_EQ(whole.value->zoom, 2.0f);

    // The literals are edge cases: negative zero, the smallest subnormal, the smallest normal
    // value and both finite ends. 16777217 is 2^24 + 1, which a float cannot hold, so that literal
    // is already rounded to 16777216.
    std::vector<float> values = {0.1f,
                                 -0.0f,
                                 1e-45f,
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::max(),
                                 -std::numeric_limits<float>::max(),
                                 16777217.0f,
                                 3.14159274f};
    // A fixed seed gives the same sequence on every run, so a failing value can be reproduced.
    std::mt19937 random(12345);
    while (values.size() < 2000) {
        const std::uint32_t bits = random();
        float value = 0.0f;
        // Copying raw bits reaches every exponent alike, where a uniform distribution over a range
        // would hardly give tiny values. Patterns that are NaN or infinite are dropped, as they
        // have no JSON number.
        std::memcpy(&value, &bits, sizeof(value));
        if (std::isfinite(value)) {
            values.push_back(value);
        }
    }
    for (const float value : values) {
        const auto read = ReadRecord<Sight>(WriteRecord(Sight{false, value}));
        ASSERT_TRUE(read.Ok()) << read.error;
        // -0.0f == 0.0f is true, so the comparison below could not notice a lost sign.
        EXPECT_EQ(std::signbit(read.value->zoom), std::signbit(value));
        EXPECT_EQ(read.value->zoom, value) << WriteRecord(Sight{false, value});
    }
}

TEST(JsonRecordTest, NonFiniteFloatsAreWrittenAsNullWhichDoesNotReadBack) {
    // JSON has no notation for NaN or infinity. Writing still succeeds and gives valid JSON, but
    // the whole record is then refused on reading because null is not a number, so one such float
    // makes stored text unreadable.
    for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        const std::string text = WriteRecord(Sight{true, value});
        EXPECT_EQ(text, R"({"mounted":true,"zoom":null})");
        const auto read = ReadRecord<Sight>(text);
        EXPECT_FALSE(read.Ok());
        EXPECT_NE(read.error.find("\"zoom\""), std::string::npos) << read.error;
    }
}

TEST(JsonRecordTest, StringsThatAreNotUtf8AreWrittenAsValidJson) {
    GunSave gun;
    // The literal is split because b is a hex digit: "\xffb" would be read as one escape, not as a
    // byte followed by a letter.
    gun.name =
        "a\xff"
        "b";
    const std::string text = WriteRecord(gun);
    // The bad byte becomes EF BF BD, the UTF-8 form of the replacement character U+FFFD. The text
    // can be read again, but the original byte is gone.
    EXPECT_NE(text.find("\"name\":\"a\xef\xbf\xbd"
                        "b\""),
              std::string::npos)
        << text;
    const auto read = ReadRecord<GunSave>(text);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.value->name,
              "a\xef\xbf\xbd"
              "b");
}

TEST(JsonRecordTest, RecordsEmbedInLargerDocuments) {
    // The document keeps insertion order, so "version" comes before "sight", which sorted keys
    // would reverse.
    OrderedJson document = OrderedJson::object();
    document["version"] = 2;
    document["sight"] = engine::RecordToJson(Sight{true, 8.0f});
    EXPECT_EQ(engine::DumpJson(document), R"({"version":2,"sight":{"mounted":true,"zoom":8.0}})");

    const auto read = engine::RecordFromJson<Sight>(document["sight"]);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(*read.value, (Sight{true, 8.0f}));
    // The value here is the number 2, and a record can only be read from an object.
    EXPECT_FALSE(engine::RecordFromJson<Sight>(document["version"]).Ok());
}

}  // namespace
