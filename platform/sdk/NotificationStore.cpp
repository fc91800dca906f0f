/*
 * Reads and writes the notification file and holds its values to their limits. Load judges the
 * document as a whole first and moves a broken one aside; then it reads the entries through
 * Fields, which notes bad values in one shared Problems object that becomes a single log line. The
 * Clamp overloads apply the limits to values that come from callers instead of the file. Load also
 * decides whether Save may write to the path. The id, time and shown-list helpers work on the
 * values passed in and touch no file.
 */
#include "platform/sdk/NotificationStore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/sdk/DataFolderFile.h"
#include "platform/sdk/WallClock.h"

namespace Platform {

namespace {

using Json = nlohmann::ordered_json;
using Store = NotificationStore;

/// What was wrong in one file: counted, and the first one named, so that a hostile file gives one log line.
struct Problems {
    // Clamp also raises this directly for a bad delay, without a text, so first can be empty while
    // count is above 0.
    int count = 0;
    std::string first;
    void Add(std::string what) {
        if (count++ == 0) first = std::move(what);
    }
};

/// Cuts `text` to at most `limit` bytes without splitting a UTF-8 sequence; true when it was cut. Bytes that are
/// not UTF-8 become U+FFFD first, as the file writer would write them: what is kept is what is written.
bool Truncate(std::string& text, std::size_t limit) {
    bool changed = false;
    if (!IsValidUtf8(text)) {
        // Dumping with the replace handler and parsing the result gives the repaired text. U+FFFD
        // takes three bytes, so the repair can lengthen the text and has to come before the length
        // check.
        text = Json::parse(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace)).get<std::string>();
        changed = true;
    }
    // Text that fits still counts as changed when bytes were replaced.
    if (text.size() <= limit) return changed;
    // text[n] is the first byte to drop. While it is a continuation byte (10xxxxxx) the cut lies
    // inside a character, so n steps back to its lead byte. With a limit of 4 and "abc" followed
    // by a two-byte character, text[4] is a continuation byte, n becomes 3 and "abc" remains.
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text.resize(n);
    return true;
}

// Returns whether the value had to move. Callers with floating-point values must deal with NaN
// first, because comparisons with it are false and a clamp cannot place it.
template <class T>
bool ClampValue(T& value, T lo, T hi) {
    const T held = std::clamp(value, lo, hi);
    if (held == value) return false;
    value = held;
    return true;
}

/// Holds the values of a notification to their ranges, naming what changed under `at`.
void ClampContent(Notification& n, const std::string& at, Problems& problems) {
    // Cuts one field in place and reports it under its path, such as scheduled[3].title.
    const auto text = [&](std::string& value, std::size_t limit, const char* name) {
        if (Truncate(value, limit)) problems.Add(Format("{0}.{1} is longer than {2} bytes; cut", at, name, limit));
    };
    text(n.title, Store::MAX_TEXT_BYTES, "title");
    text(n.text, Store::MAX_TEXT_BYTES, "text");
    text(n.smallIcon, Store::MAX_NAME_BYTES, "smallIcon");
    text(n.largeIcon, Store::MAX_NAME_BYTES, "largeIcon");
    text(n.group, Store::MAX_NAME_BYTES, "group");
    text(n.sortKey, Store::MAX_NAME_BYTES, "sortKey");
    text(n.intentData, Store::MAX_TEXT_BYTES, "intentData");
    if (ClampValue(n.badgeNumber, 0, Store::MAX_BADGE))
        problems.Add(Format("{0}.badgeNumber is out of range (0 to {1})", at, Store::MAX_BADGE));
    // A cast can give the enum a number that is no enumerator; the round trip through the name
    // finds such a value.
    if (!EnumFromName<NotificationStyle>(EnumName(n.style))) {
        n.style = NotificationStyle::None;
        problems.Add(Format("{0}.style is not a style", at));
    }
    if (n.repeatIntervalSeconds) {
        double& repeat = *n.repeatIntervalSeconds;
        // Negated so that NaN lands here as well. A positive value below the minimum is not
        // dropped but raised to it.
        if (!(repeat > 0)) {
            n.repeatIntervalSeconds.reset();
            problems.Add(Format("{0}.repeatIntervalSeconds is not above 0; no repeat", at));
        } else if (ClampValue(repeat, Store::MIN_REPEAT_SECONDS, Store::MAX_REPEAT_SECONDS)) {
            problems.Add(Format("{0}.repeatIntervalSeconds is out of range ({1} to {2})", at, Store::MIN_REPEAT_SECONDS,
                                Store::MAX_REPEAT_SECONDS));
        }
    }
    if (n.color) {
        bool changed = false;
        for (float* c : {&n.color->r, &n.color->g, &n.color->b, &n.color->a}) {
            if (std::isnan(*c)) *c = 0, changed = true;
            // The clamp stands left of the || so that it runs for each component, even once
            // changed is set.
            changed = ClampValue(*c, 0.0f, 1.0f) || changed;
        }
        if (changed) problems.Add(Format("{0}.color is outside 0..1", at));
    }
}

// Serves channels from callers; ChannelFrom applies the same limits on its own while reading the
// file. A new field or a changed rule has to be handled in both.
void ClampChannel(NotificationChannel& c, const std::string& at, Problems& problems) {
    if (Truncate(c.id, Store::MAX_NAME_BYTES))
        problems.Add(Format("{0}.id is longer than {1} bytes; cut", at, Store::MAX_NAME_BYTES));
    if (Truncate(c.name, Store::MAX_TEXT_BYTES))
        problems.Add(Format("{0}.name is longer than {1} bytes; cut", at, Store::MAX_TEXT_BYTES));
    if (Truncate(c.description, Store::MAX_TEXT_BYTES))
        problems.Add(Format("{0}.description is longer than {1} bytes; cut", at, Store::MAX_TEXT_BYTES));
    // A range test would not do: 1 lies between None and High but is no level.
    if (!EnumFromName<NotificationImportance>(EnumName(c.importance))) {
        c.importance = NotificationImportance::Default;
        problems.Add(Format("{0}.importance is not a level (0, 2, 3 or 4)", at));
    }
    if (c.vibrationPattern.size() > Store::MAX_VIBRATION_STEPS) {
        c.vibrationPattern.resize(Store::MAX_VIBRATION_STEPS);
        problems.Add(Format("{0}.vibrationPattern has more than {1} steps", at, Store::MAX_VIBRATION_STEPS));
    }
    bool step = false;
    // ClampValue comes first here too, so steps after the first corrected one are still clamped.
    // The pattern adds one problem however many steps were off.
    for (std::int64_t& ms : c.vibrationPattern)
        step = ClampValue<std::int64_t>(ms, 0, Store::MAX_VIBRATION_STEP_MS) || step;
    if (step)
        problems.Add(Format("{0}.vibrationPattern has a step outside 0..{1} ms", at, Store::MAX_VIBRATION_STEP_MS));
    if (ClampValue(c.lockScreenVisibility, -1, 1))
        problems.Add(Format("{0}.lockScreenVisibility is outside -1..1", at));
}

/// A JSON number as a whole number held to `lo`..`hi` (`clamped` says whether it had to be), or nothing when
/// it is no number.
std::optional<std::int64_t> WholeNumber(const Json& v, std::int64_t lo, std::int64_t hi, bool& clamped) {
    clamped = false;
    // Tested first, because is_number_integer is true for unsigned numbers too. The comparison is
    // made before the cast: a number above the signed 64-bit maximum would turn negative and end
    // at lo instead of hi. hi itself must not be negative, or its cast would be a huge bound.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) {
            clamped = true;
            return hi;
        }
        std::int64_t whole = static_cast<std::int64_t>(u);
        clamped = ClampValue(whole, lo, hi);
        return whole;
    }
    if (v.is_number_integer()) {
        std::int64_t whole = v.get<std::int64_t>();
        clamped = ClampValue(whole, lo, hi);
        return whole;
    }
    if (!v.is_number_float()) return std::nullopt;
    const double real = v.get<double>();
    if (std::isnan(real)) return std::nullopt;
    const double held = std::clamp(std::round(real), static_cast<double>(lo), static_cast<double>(hi));
    // Compared with the number before rounding, so a fraction sets the flag as well. In 0..4, 2.6
    // gives 3 with clamped set, which Clamped returns and Exact refuses; 3.0 gives 3 without it.
    clamped = held != real;
    // Doubles near the 64-bit limits do not round-trip; the bounds themselves are exact.
    if (held <= static_cast<double>(lo)) return lo;
    if (held >= static_cast<double>(hi)) return hi;
    return static_cast<std::int64_t>(held);
}

/// Reads the fields of one object of the file, noting every value of the wrong kind or out of range.
class Fields {
public:
    Fields(const Json& object, std::string at, Problems& problems)
        : mObject(object), mAt(std::move(at)), mProblems(problems) {}

    // A null counts as missing, so a colour or repeat interval that was written as null reads back
    // as unset without a problem. The pointer leads into the JSON object and lives no longer than
    // it.
    const Json* Find(const char* key) const {
        const auto it = mObject.find(key);
        return it == mObject.end() || it->is_null() ? nullptr : &*it;
    }
    void Problem(const char* key, std::string_view what) { mProblems.Add(Format("{0}.{1} {2}", mAt, key, what)); }

    // A missing text and one of the wrong kind both come back empty, but only the second is noted.
    // Callers that need a value test for empty.
    std::string Text(const char* key, std::size_t limit) {
        const Json* v = Find(key);
        if (!v) return {};
        if (!v->is_string()) {
            Problem(key, "is not a text");
            return {};
        }
        std::string text = v->get<std::string>();
        if (Truncate(text, limit)) Problem(key, Format("is longer than {0} bytes; cut", limit));
        return text;
    }
    bool Bool(const char* key) {
        const Json* v = Find(key);
        if (!v) return false;
        if (!v->is_boolean()) {
            Problem(key, "is not true or false");
            return false;
        }
        return v->get<bool>();
    }
    /// Held to lo..hi; nothing when missing or no number.
    std::optional<std::int64_t> Clamped(const char* key, std::int64_t lo, std::int64_t hi) {
        const Json* v = Find(key);
        if (!v) return std::nullopt;
        bool clamped = false;
        const std::optional<std::int64_t> whole = WholeNumber(*v, lo, hi, clamped);
        if (!whole)
            Problem(key, "is not a number");
        else if (clamped)
            Problem(key, Format("is out of range ({0} to {1})", lo, hi));
        return whole;
    }
    /// Only a whole number within lo..hi; nothing otherwise.
    std::optional<std::int64_t> Exact(const char* key, std::int64_t lo, std::int64_t hi) {
        const Json* v = Find(key);
        if (!v) return std::nullopt;
        bool clamped = false;
        const std::optional<std::int64_t> whole = WholeNumber(*v, lo, hi, clamped);
        // A number that had to be rounded or held is refused, since a neighbouring id or level
        // would be a different one.
        if (whole && !clamped) return whole;
        Problem(key, Format("is not a whole number from {0} to {1}", lo, hi));
        return std::nullopt;
    }
    // Checks the kind only, not the range; for the repeat interval ClampContent does that
    // afterwards.
    std::optional<double> Real(const char* key) {
        const Json* v = Find(key);
        if (!v) return std::nullopt;
        if (!v->is_number()) {
            Problem(key, "is not a number");
            return std::nullopt;
        }
        return v->get<double>();
    }
    const std::string& At() const { return mAt; }
    Problems& Sink() { return mProblems; }

private:
    // References, not copies: the JSON object and the Problems must outlive the reader. ReadList
    // and Load keep it as a local for that long.
    const Json& mObject;
    std::string mAt;
    Problems& mProblems;
};

// The keys must match those ChannelFrom looks up. A key renamed on one side would read back as
// missing, without a problem being noted.
Json ChannelJson(const NotificationChannel& c) {
    Json j;
    j["id"] = c.id;
    j["name"] = c.name;
    j["description"] = c.description;
    j["importance"] = static_cast<int>(c.importance);
    j["canBypassDoNotDisturb"] = c.canBypassDoNotDisturb;
    j["canShowBadge"] = c.canShowBadge;
    j["enableLights"] = c.enableLights;
    j["enableVibration"] = c.enableVibration;
    j["vibrationPattern"] = c.vibrationPattern;
    j["lockScreenVisibility"] = c.lockScreenVisibility;
    return j;
}

// Only a channel without an id is dropped, as the id is what it is found by. Other bad values are
// corrected or fall back to a default.
std::optional<NotificationChannel> ChannelFrom(Fields& f) {
    NotificationChannel c;
    c.id = f.Text("id", Store::MAX_NAME_BYTES);
    if (c.id.empty()) {
        f.Sink().Add(f.At() + " has no id; left out");
        return std::nullopt;
    }
    c.name = f.Text("name", Store::MAX_TEXT_BYTES);
    c.description = f.Text("description", Store::MAX_TEXT_BYTES);
    if (const auto level = f.Exact("importance", 0, 4)) {
        // Exact lets 1 through, which is no level, so the cast value is checked by name as well.
        // When Exact returns nothing, the default importance stands.
        c.importance = static_cast<NotificationImportance>(*level);
        if (!EnumFromName<NotificationImportance>(EnumName(c.importance))) {
            f.Problem("importance", "is not a level (0, 2, 3 or 4)");
            c.importance = NotificationImportance::Default;
        }
    }
    c.canBypassDoNotDisturb = f.Bool("canBypassDoNotDisturb");
    c.canShowBadge = f.Bool("canShowBadge");
    c.enableLights = f.Bool("enableLights");
    c.enableVibration = f.Bool("enableVibration");
    if (const Json* pattern = f.Find("vibrationPattern")) {
        if (!pattern->is_array()) {
            f.Problem("vibrationPattern", "is not a list");
        } else {
            // The flags gather over the whole list, so many bad steps add one problem of each
            // kind. A step that is no number is left out, and the later ones move up.
            bool clamped = false, bad = false;
            for (const Json& step : *pattern) {
                // Checked before adding, so the pattern never exceeds the limit and the rest of a
                // longer list is not read.
                if (c.vibrationPattern.size() >= Store::MAX_VIBRATION_STEPS) {
                    f.Problem("vibrationPattern", Format("has more than {0} steps", Store::MAX_VIBRATION_STEPS));
                    break;
                }
                bool held = false;
                if (const auto ms = WholeNumber(step, 0, Store::MAX_VIBRATION_STEP_MS, held))
                    c.vibrationPattern.push_back(*ms);
                else
                    bad = true;
                clamped = clamped || held;
            }
            if (bad) f.Problem("vibrationPattern", "has a step that is not a number");
            if (clamped)
                f.Problem("vibrationPattern", Format("has a step outside 0..{0} ms", Store::MAX_VIBRATION_STEP_MS));
        }
    }
    c.lockScreenVisibility = static_cast<int>(f.Clamped("lockScreenVisibility", -1, 1).value_or(0));
    return c;
}

// fireInSeconds is not written: it counts from the moment of scheduling, and fireTimeMs already
// holds the result.
Json NotificationJson(const PendingNotification& p) {
    const Notification& n = p.content;
    Json j;
    j["id"] = p.id;
    j["channel"] = p.channelId;
    j["fireTimeMs"] = p.fireTimeMs;
    j["fireTime"] = UtcTimeText(p.fireTimeMs); // for people reading the file; fireTimeMs is what counts
    j["title"] = n.title;
    j["text"] = n.text;
    j["smallIcon"] = n.smallIcon;
    j["largeIcon"] = n.largeIcon;
    j["badgeNumber"] = n.badgeNumber;
    j["style"] = std::string(EnumName(n.style));
    j["repeatIntervalSeconds"] = n.repeatIntervalSeconds ? Json(*n.repeatIntervalSeconds) : Json(nullptr);
    j["group"] = n.group;
    j["sortKey"] = n.sortKey;
    j["intentData"] = n.intentData;
    j["color"] = n.color ? Json::array({n.color->r, n.color->g, n.color->b, n.color->a}) : Json(nullptr);
    j["showTimestamp"] = n.showTimestamp;
    j["autoCancel"] = n.autoCancel;
    return j;
}

/// An entry of "scheduled" or "shown"; id 0 when it needs a new one.
std::optional<PendingNotification> NotificationFrom(Fields& f) {
    PendingNotification p;
    p.channelId = f.Text("channel", Store::MAX_NAME_BYTES);
    const std::optional<std::int64_t> fire = f.Clamped("fireTimeMs", 0, Store::MAX_FIRE_TIME_MS);
    // The optional is tested, not the number in it, so a fire time of 0 is accepted. One outside
    // the range was held to its limit and does not drop the entry.
    if (p.channelId.empty() || !fire) {
        f.Sink().Add(f.At() + " has no channel or no fireTimeMs; left out");
        return std::nullopt;
    }
    p.fireTimeMs = *fire;
    // A missing or unusable id becomes 0, which GiveIds replaces later. Valid ids start at 1, so
    // the two cannot be confused.
    if (f.Find("id")) p.id = static_cast<int>(f.Exact("id", 1, Store::MAX_ID).value_or(0));
    Notification& n = p.content;
    n.title = f.Text("title", Store::MAX_TEXT_BYTES);
    n.text = f.Text("text", Store::MAX_TEXT_BYTES);
    n.smallIcon = f.Text("smallIcon", Store::MAX_NAME_BYTES);
    n.largeIcon = f.Text("largeIcon", Store::MAX_NAME_BYTES);
    n.badgeNumber = static_cast<int>(f.Clamped("badgeNumber", 0, Store::MAX_BADGE).value_or(0));
    // Without this test a missing style would be looked up as an empty name; with it, the default
    // None stays and nothing is noted.
    if (f.Find("style")) {
        const std::optional<NotificationStyle> style =
            EnumFromName<NotificationStyle>(f.Text("style", Store::MAX_NAME_BYTES));
        if (style)
            n.style = *style;
        else
            f.Problem("style", "is not a style");
    }
    n.repeatIntervalSeconds = f.Real("repeatIntervalSeconds");
    n.group = f.Text("group", Store::MAX_NAME_BYTES);
    n.sortKey = f.Text("sortKey", Store::MAX_NAME_BYTES);
    n.intentData = f.Text("intentData", Store::MAX_TEXT_BYTES);
    if (const Json* color = f.Find("color")) {
        if (color->is_array() && color->size() == 4 &&
            std::all_of(color->begin(), color->end(), [](const Json& c) { return c.is_number(); })) {
            // Held to 0..1 in double first: a float cannot take every number the file may hold.
            float rgba[4];
            for (std::size_t i = 0; i < 4; ++i) {
                const double c = (*color)[i].get<double>();
                rgba[i] = static_cast<float>(std::clamp(c, 0.0, 1.0));
                if (c < 0 || c > 1) f.Problem("color", "is outside 0..1");
            }
            n.color = Color{rgba[0], rgba[1], rgba[2], rgba[3]};
        } else {
            f.Problem("color", "is not a list of four numbers");
        }
    }
    n.showTimestamp = f.Bool("showTimestamp");
    n.autoCancel = f.Bool("autoCancel");
    // Runs last, once the fields are filled in, and is what holds the repeat interval to its
    // range. The texts were cut to the same limits as they were read, so they are not noted twice.
    ClampContent(n, f.At(), f.Sink());
    return p;
}

/// Reads up to `limit` entries of `list` (the last ones when `newest`), leaving out those that cannot be read.
template <class T, class Read>
std::vector<T> ReadList(const Json& doc, const char* list, std::size_t limit, bool newest, Problems& problems,
                        Read read) {
    std::vector<T> out;
    const auto it = doc.find(list);
    // A list that is absent or null is simply empty, and no problem is noted.
    if (it == doc.end() || it->is_null()) return out;
    if (!it->is_array()) {
        problems.Add(Format("\"{0}\" is not a list", list));
        return out;
    }
    const std::size_t size = it->size();
    if (size > limit) problems.Add(Format("\"{0}\" holds {1} entries, more than {2}", list, size, limit));
    // With newest set, 55 entries and a limit of 50 start the loop at 5, so the last 50 are read.
    // Otherwise it starts at 0 and runs until enough entries have been accepted, so an unreadable
    // one leaves its place to a later one.
    for (std::size_t index = newest && size > limit ? size - limit : 0; index < size && out.size() < limit; ++index) {
        const Json& entry = (*it)[index];
        const std::string at = Format("{0}[{1}]", list, index);
        if (!entry.is_object()) {
            problems.Add(at + " is not an object; left out");
            continue;
        }
        Fields fields(entry, at, problems);
        // read returns nothing for an entry to leave out and has noted the reason itself.
        if (std::optional<T> value = read(fields)) out.push_back(std::move(*value));
    }
    return out;
}

/// Gives a new id to every entry of `list` without one or with one an earlier entry holds.
void GiveIds(Store::Contents& contents, std::vector<PendingNotification>& list, Problems& problems) {
    // Covers one list only: a repeating notification is in both lists under the same id, and that
    // must stay so. With ids 3, 3 and 0, the first keeps 3 and the other two get new ones. The
    // list has to be part of contents, because TakeId looks there for ids in use.
    std::set<int> seen;
    for (PendingNotification& p : list) {
        if (p.id != 0 && seen.insert(p.id).second) continue;
        if (p.id != 0) problems.Add(Format("id {0} is held twice; renumbered", p.id));
        p.id = 0;
    }
    for (PendingNotification& p : list)
        if (p.id == 0) p.id = Store::TakeId(contents);
}

} // namespace

// An empty path means memory only. Without the test, an empty folder joined with the name would
// give a relative path in the working directory.
NotificationStore::NotificationStore(const std::filesystem::path& dataDir)
    : mPath(dataDir.empty() ? std::filesystem::path() : dataDir / FILE_NAME) {}

int NotificationStore::Clamp(Notification& notification) {
    Problems problems;
    ClampContent(notification, "notification", problems);
    // Negated so that NaN becomes 0 like a negative delay. A delay of exactly 0 is valid and not
    // counted.
    if (!(notification.fireInSeconds >= 0)) notification.fireInSeconds = 0, ++problems.count;
    if (notification.fireInSeconds > MAX_DELAY_SECONDS)
        notification.fireInSeconds = MAX_DELAY_SECONDS, ++problems.count;
    return problems.count;
}

int NotificationStore::Clamp(NotificationChannel& channel) {
    Problems problems;
    ClampChannel(channel, "channel", problems);
    return problems.count;
}

std::int64_t NotificationStore::FireTimeAfter(std::int64_t nowMs, double seconds) {
    // Holding the clock first means the sum below starts from a value within the limits.
    const std::int64_t now = std::clamp<std::int64_t>(nowMs, 0, MAX_FIRE_TIME_MS);
    // Negative or NaN delays fire at once; absurd ones are held rather than overflow.
    if (!(seconds > 0)) return now;
    // Capped before the conversion, because llround has no defined result for a number too large
    // for its type. Where no limit applies, 2.5 seconds at now = 10,000 gives 12,500.
    const auto delay = static_cast<std::int64_t>(std::llround(std::min(seconds, MAX_DELAY_SECONDS) * 1000.0));
    return std::min(now + delay, MAX_FIRE_TIME_MS);
}

std::int64_t NotificationStore::RepeatStepMs(const Notification& notification) {
    const std::optional<double>& repeat = notification.repeatIntervalSeconds;
    // 0 stands for no repeat, and OnInput tests for it before it divides by the step.
    if (!repeat || !(*repeat > 0)) return 0;
    return std::llround(std::clamp(*repeat, MIN_REPEAT_SECONDS, MAX_REPEAT_SECONDS) * 1000.0);
}

int NotificationStore::TakeId(Contents& contents) {
    // The lists hold at most N ids between them, so N + 1 tries always find a free one.
    const auto held = [&](int id) {
        const auto is = [id](const PendingNotification& p) { return p.id == id; };
        return std::any_of(contents.scheduled.begin(), contents.scheduled.end(), is) ||
               std::any_of(contents.shown.begin(), contents.shown.end(), is);
    };
    for (std::size_t tries = 0; tries <= contents.scheduled.size() + contents.shown.size(); ++tries) {
        // A counter outside the range starts again at 1, so 0 is never handed out.
        const int id = contents.nextId >= 1 && contents.nextId <= MAX_ID ? contents.nextId : 1;
        // The counter moves on even when the id turns out to be held. With nextId 7 while 7 and 8
        // are in use, the third try returns 9 and leaves nextId at 10.
        contents.nextId = id >= MAX_ID ? 1 : id + 1;
        if (!held(id)) return id;
    }
    // Not reached as long as there are more possible ids than entries.
    return contents.nextId;
}

void NotificationStore::AddShown(Contents& contents, PendingNotification shown) {
    // A notification shown again replaces its earlier showing, as on the device.
    std::erase_if(contents.shown, [&](const PendingNotification& p) { return p.id == shown.id; });
    // Appending keeps the latest showing last, so the surplus is taken from the front, and Load
    // reads this list from its end.
    contents.shown.push_back(std::move(shown));
    if (contents.shown.size() > MAX_SHOWN)
        contents.shown.erase(contents.shown.begin(),
                             contents.shown.begin() + static_cast<std::ptrdiff_t>(contents.shown.size() - MAX_SHOWN));
}

NotificationStore::Contents NotificationStore::Load() {
    Contents contents;
    // Set afresh by each load, and cleared only when a broken file has to stay where it is.
    mWritable = true;
    if (mPath.empty()) return contents;
    const std::string where = LogSafe(mPath.string());
    const FileText file = ReadRegularFile(mPath, MAX_FILE_BYTES);
    // No file is an ordinary first start: empty contents, no log line, and saving is allowed.
    if (file.status == ReadStatus::Missing) return contents;
    std::string broken;
    Json doc;
    if (!file.Ok()) {
        broken = std::string(Describe(file.status));
    } else {
        // With exceptions turned off, text that is not JSON gives a discarded value, which the
        // next test catches.
        doc = Json::parse(file.text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object())
            broken = "not a JSON object";
        else if (!doc.contains("version") || doc["version"] != FORMAT_VERSION)
            broken = Format("not a notification file of version {0}", FORMAT_VERSION);
    }
    // The file is unusable as a whole, so the contents stay empty either way. Once it has been
    // moved aside the path is free, and Save may write a new file there.
    if (!broken.empty()) {
        std::string whyNot;
        if (const auto aside = MoveAsideKeepingEarlierCopies(mPath, BROKEN_SUFFIX, whyNot)) {
            LogError("{0}: {1}; moved to {2}, starting with no notifications", where, broken, LogSafe(aside->string()));
        } else {
            // Never written over: the next start tries again.
            mWritable = false;
            LogError("{0}: {1}, and it cannot be moved aside ({2}); it stays untouched and notifications are kept "
                     "in memory only",
                     where, broken, LogSafe(whyNot));
        }
        return contents;
    }

    Problems problems;
    contents.channels = ReadList<NotificationChannel>(doc, "channels", MAX_CHANNELS, false, problems, ChannelFrom);
    std::set<std::string> channelIds;
    // insert reports whether the id is new. RegisterChannel updates the first match only, so a
    // second channel with the same id would never be updated.
    std::erase_if(contents.channels, [&](const NotificationChannel& c) {
        if (channelIds.insert(c.id).second) return false;
        problems.Add(Format("channel \"{0}\" is listed twice; the first kept", c.id));
        return true;
    });
    contents.scheduled =
        ReadList<PendingNotification>(doc, "scheduled", MAX_SCHEDULED, false, problems, NotificationFrom);
    contents.shown = ReadList<PendingNotification>(doc, "shown", MAX_SHOWN, true, problems, NotificationFrom);
    int next = 1;
    if (doc.contains("nextId")) {
        Fields top(doc, "file", problems);
        next = static_cast<int>(top.Exact("nextId", 1, MAX_ID).value_or(1));
    }
    // Moves the counter past the ids in both lists, in case the file's nextId is missing or too
    // low: 5 with ids 3 and 9 becomes 10. An entry at MAX_ID counts as 1, because the counter
    // wraps there.
    for (const auto* list : {&contents.scheduled, &contents.shown})
        for (const PendingNotification& p : *list) next = std::max(next, p.id >= MAX_ID ? 1 : p.id + 1);
    // Must be set, with both lists filled, before GiveIds: TakeId reads and advances this counter
    // and searches the lists.
    contents.nextId = next;
    GiveIds(contents, contents.scheduled, problems);
    GiveIds(contents, contents.shown, problems);
    if (problems.count > 0)
        LogError("{0}: {1} value(s) out of range or of the wrong kind were corrected or left out (first: {2})", where,
                 problems.count, LogSafe(problems.first));
    return contents;
}

bool NotificationStore::Save(const Contents& contents) const {
    // Keeping nothing on disk counts as success. The refusal below adds no log line, since Load
    // has already explained it.
    if (mPath.empty()) return true;
    if (!mWritable) return false;
    Json doc;
    doc["version"] = FORMAT_VERSION;
    doc["nextId"] = contents.nextId;
    // Made an array up front, so that an empty list is written as [] and not as null or left out.
    doc["channels"] = Json::array();
    for (const NotificationChannel& c : contents.channels) doc["channels"].push_back(ChannelJson(c));
    doc["scheduled"] = Json::array();
    for (const PendingNotification& p : contents.scheduled) doc["scheduled"].push_back(NotificationJson(p));
    doc["shown"] = Json::array();
    for (const PendingNotification& p : contents.shown) doc["shown"].push_back(NotificationJson(p));
    // The replace handler matters for texts that did not pass through Truncate, such as the
    // channel id given to Schedule: one invalid byte would otherwise make dump throw.
    const std::string text = doc.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
    // An empty text means success; anything else is the reason for the failure.
    if (const std::string why = ReplaceFileWhole(mPath, text); !why.empty()) {
        LogError("{0}: cannot save the notifications: {1}", LogSafe(mPath.string()), LogSafe(why));
        return false;
    }
    return true;
}

} // namespace Platform
