/*
 * Checks the byte form of saved bool maps and bool lists. A count of four bytes, lowest first,
 * comes before the entries; a map entry is a key length of four bytes, the key and one value byte,
 * and a list element is one byte. The tests pin those bytes, send values through encoder and
 * decoder, and check that damaged, cut or extended input is refused.
 */
#include "platform/store/SaveCodec.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Platform::BoolList;
using Platform::BoolMap;
using Platform::DecodeBoolList;
using Platform::DecodeBoolMap;
using Platform::EncodeBoolList;
using Platform::EncodeBoolMap;
using Bytes = std::vector<std::uint8_t>;

Bytes Encoded(const BoolMap& map) {
    Bytes bytes;
    EncodeBoolMap(map, bytes);
    return bytes;
}

Bytes Encoded(const BoolList& list) {
    Bytes bytes;
    EncodeBoolList(list, bytes);
    return bytes;
}

// Saves already on players' disks use these bytes: a change here needs a schema version and a migration.
TEST(SaveCodecTest, EncodingsAreTheDocumentedBytes) {
    // The map is given with "b" first but written with "a" first, since the entries follow key
    // order. The size is 4 bytes of count plus twice 4 + 1 + 1, so 16.
    EXPECT_EQ(Encoded(BoolMap{{"b", false}, {"a", true}}), (Bytes{2, 0, 0, 0, 1, 0, 0, 0, 'a', 1, 1, 0, 0, 0, 'b', 0}));
    EXPECT_EQ(Encoded(BoolMap{}), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Encoded(BoolList{true, false, true}), (Bytes{3, 0, 0, 0, 1, 0, 1}));
    EXPECT_EQ(Encoded(BoolList{}), (Bytes{0, 0, 0, 0}));
}

TEST(SaveCodecTest, RoundTrips) {
    BoolMap big;
    for (int i = 0; i < 1000; ++i) big["key" + std::to_string(i)] = i % 2 == 0;
    // The explicit length of 10 keeps the part after the NUL, where a plain literal would end at
    // "nul".
    const BoolMap maps[] = {{}, {{"", true}}, {{std::string("nul\0inside", 10), false}, {"Café 車", true}}, big};
    for (const BoolMap& map : maps) EXPECT_EQ(DecodeBoolMap(Encoded(map)), map);

    const BoolList lists[] = {{}, {false}, BoolList(1000, true)};
    for (const BoolList& list : lists) EXPECT_EQ(DecodeBoolList(Encoded(list)), list);
}

struct HostileCase {
    const char* name;
    Bytes bytes;
};

// HugeCount claims 4294967295 entries with five bytes behind it, so the count cannot be trusted
// for allocating. KeyPastTheEnd does the same with a key length, and StrayByte is a valid empty
// map with one byte too many.
const HostileCase HOSTILE_MAPS[] = {
    {"Empty", {}},
    {"ShortCount", {1, 0, 0}},
    {"HugeCount", {0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 1}},
    {"KeyPastTheEnd", {1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f, 'a', 1}},
    {"NoValueByte", {1, 0, 0, 0, 1, 0, 0, 0, 'a'}},
    {"ValueNotABool", {1, 0, 0, 0, 1, 0, 0, 0, 'a', 2}},
    {"RepeatedKey", {2, 0, 0, 0, 1, 0, 0, 0, 'a', 1, 1, 0, 0, 0, 'a', 0}},
    {"StrayByte", {0, 0, 0, 0, 9}},
};

const HostileCase HOSTILE_LISTS[] = {
    {"Empty", {}},
    {"ShortCount", {1, 0}},
    {"HugeCount", {0xff, 0xff, 0xff, 0xff, 1}},
    {"FewerThanCounted", {3, 0, 0, 0, 1, 1}},
    {"MoreThanCounted", {1, 0, 0, 0, 1, 1}},
    {"ElementNotABool", {2, 0, 0, 0, 1, 0xff}},
};

TEST(SaveCodecTest, HostileBytesAreRefusedWithAReason) {
    for (const HostileCase& c : HOSTILE_MAPS) {
        // Fresh for each case, so that a reason left by the one before cannot pass for this one.
        std::string why;
        EXPECT_FALSE(DecodeBoolMap(c.bytes, &why)) << "map " << c.name;
        EXPECT_FALSE(why.empty()) << "map " << c.name;
    }
    for (const HostileCase& c : HOSTILE_LISTS) {
        std::string why;
        EXPECT_FALSE(DecodeBoolList(c.bytes, &why)) << "list " << c.name;
        EXPECT_FALSE(why.empty()) << "list " << c.name;
    }
}

TEST(SaveCodecTest, EveryCutOrExtendedEncodingIsRefused) {
    const Bytes map = Encoded(BoolMap{{"garage", true}, {"paint", false}, {"", true}});
    const Bytes list = Encoded(BoolList{true, true, false});
    // Stops one short of the full length, which is valid. The map takes 4 + 11 + 10 + 5 = 30
    // bytes, so cuts of 0 to 29 are tried.
    for (std::size_t length = 0; length < map.size(); ++length)
        EXPECT_FALSE(DecodeBoolMap(std::span(map.data(), length))) << "map cut to " << length;
    for (std::size_t length = 0; length < list.size(); ++length)
        EXPECT_FALSE(DecodeBoolList(std::span(list.data(), length))) << "list cut to " << length;
    // 0 and 1 would be good value bytes, so they must be refused for where they stand.
    for (std::uint8_t extra : {0, 1, 0xff}) {
        Bytes longer = map;
        longer.push_back(extra);
        EXPECT_FALSE(DecodeBoolMap(longer));
        longer = list;
        longer.push_back(extra);
        EXPECT_FALSE(DecodeBoolList(longer));
    }
}

// Random bytes and random damage to valid encodings: a decoder either refuses or returns a value that
// encodes back to a valid form. Under the sanitizers this also proves it never reads out of bounds.
TEST(SaveCodecTest, RandomBytesNeverBreakTheDecoders) {
    // A fixed seed makes a failure repeat on the next run.
    std::mt19937 random(20240611);
    const Bytes valid[] = {Encoded(BoolMap{{"a", true}, {"bc", false}}), Encoded(BoolList{true, false, true, true})};
    for (int round = 0; round < 20000; ++round) {
        Bytes bytes;
        if (round % 2 == 0) {
            bytes.resize(random() % 40);
            // Three bytes in four are 0, 1 or 2. Counts and lengths then often stay small enough
            // to get past the first checks, which evenly spread bytes would rarely do.
            for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : random() % 3);
        } else {
            bytes = valid[random() % 2];
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        }
        if (std::optional<BoolMap> map = DecodeBoolMap(bytes)) {
            EXPECT_EQ(DecodeBoolMap(Encoded(*map)), map);
        }
        if (std::optional<BoolList> list = DecodeBoolList(bytes)) {
            // A list has just one valid form, so accepted bytes must come back unchanged. The map
            // above is compared by value instead.
            EXPECT_EQ(Encoded(*list), bytes);
        }
    }
}

} // namespace
