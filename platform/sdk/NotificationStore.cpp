/*
 * Converts the notification service's contents to and from a versioned JSON file. Load parses the
 * whole document, reads its three lists through ReadList with one converter per entry type, and
 * then settles the next free id. Save builds the same document from the contents and replaces the
 * file by way of a temporary one. The keys written by ChannelJson and NotificationJson must match
 * those read by ChannelFrom and NotificationFrom, since a key missing on reading mostly turns into
 * a default without a log line.
 */
#include "platform/sdk/NotificationStore.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/sdk/WallClock.h"

namespace Platform {

namespace {

using Json = nlohmann::ordered_json;

Json ChannelJson(const NotificationChannel& c) {
    Json j;
    j["id"] = c.id;
    j["name"] = c.name;
    j["description"] = c.description;
    // Stored as its number, while a notification's style is stored by name; renumbering the enum
    // would change the meaning of existing files.
    j["importance"] = static_cast<int>(c.importance);
    j["canBypassDoNotDisturb"] = c.canBypassDoNotDisturb;
    j["canShowBadge"] = c.canShowBadge;
    j["enableLights"] = c.enableLights;
    j["enableVibration"] = c.enableVibration;
    j["vibrationPattern"] = c.vibrationPattern;
    j["lockScreenVisibility"] = c.lockScreenVisibility;
    return j;
}

// Only "id" is required: at() throws when it is absent, and ReadList then skips the entry. Other
// absent keys take the defaults given here, which match those of NotificationChannel, but a value
// of the wrong type also throws.
NotificationChannel ChannelFrom(const Json& j) {
    NotificationChannel c;
    c.id = j.at("id").get<std::string>();
    c.name = j.value("name", "");
    c.description = j.value("description", "");
    c.importance = static_cast<NotificationImportance>(j.value("importance", 3));
    c.canBypassDoNotDisturb = j.value("canBypassDoNotDisturb", false);
    c.canShowBadge = j.value("canShowBadge", false);
    c.enableLights = j.value("enableLights", false);
    c.enableVibration = j.value("enableVibration", false);
    c.vibrationPattern = j.value("vibrationPattern", std::vector<std::int64_t>{});
    c.lockScreenVisibility = j.value("lockScreenVisibility", 0);
    return c;
}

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
    // Null stands for "no repeat", which keeps an unset interval apart from a stored 0.
    j["repeatIntervalSeconds"] = n.repeatIntervalSeconds ? Json(*n.repeatIntervalSeconds) : Json(nullptr);
    j["group"] = n.group;
    j["sortKey"] = n.sortKey;
    j["intentData"] = n.intentData;
    j["color"] = n.color ? Json::array({n.color->r, n.color->g, n.color->b, n.color->a}) : Json(nullptr);
    j["showTimestamp"] = n.showTimestamp;
    j["autoCancel"] = n.autoCancel;
    return j;
}

// Id, channel and fire time are required, and an entry lacking one throws and is skipped by
// ReadList. The remaining keys fall back to defaults when absent.
PendingNotification NotificationFrom(const Json& j) {
    PendingNotification p;
    p.id = j.at("id").get<int>();
    p.channelId = j.at("channel").get<std::string>();
    p.fireTimeMs = j.at("fireTimeMs").get<std::int64_t>();
    Notification& n = p.content;
    n.title = j.value("title", "");
    n.text = j.value("text", "");
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    n.badgeNumber = j.value("badgeNumber", 0);
    // An unknown style name becomes None, so it does not cost the whole notification.
    n.style = EnumFromName<NotificationStyle>(j.value("style", "None")).value_or(NotificationStyle::None);
    // The null written for an unset interval fails is_number and leaves the optional empty. The
    // contains check must come first, because operator[] on a const object requires the key to
    // exist.
    if (j.contains("repeatIntervalSeconds") && j["repeatIntervalSeconds"].is_number())
        n.repeatIntervalSeconds = j["repeatIntervalSeconds"].get<double>();
    n.group = j.value("group", "");
    n.sortKey = j.value("sortKey", "");
    n.intentData = j.value("intentData", "");
    // Anything but a list of four leaves the color unset; four entries that are not all numbers
    // throw, and the notification is skipped.
    if (j.contains("color") && j["color"].is_array() && j["color"].size() == 4) {
        const Json& c = j["color"];
        n.color = Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>()};
    }
    n.showTimestamp = j.value("showTimestamp", false);
    n.autoCancel = j.value("autoCancel", false);
    return p;
}

/// Reads the entries of `list`, skipping (with a log line) any that cannot be read.
template <class T, class Read>
std::vector<T> ReadList(const Json& doc, const char* list, const std::string& where, Read read) {
    std::vector<T> out;
    // An absent list counts as empty, without a log line.
    if (!doc.contains(list)) return out;
    if (!doc[list].is_array()) {
        LogError("{0}: \"{1}\" is not a list; ignored", where, list);
        return out;
    }
    std::size_t index = 0;
    for (const Json& entry : doc[list]) {
        // Caught per entry, so one bad entry does not lose those after it.
        try {
            out.push_back(read(entry));
        } catch (const nlohmann::json::exception& e) {
            LogError("{0}: entry {1} of \"{2}\" cannot be read ({3}); skipped", where, index, list, e.what());
        }
        // Counts skipped entries too, so the logged number is the position in the file, from 0.
        ++index;
    }
    return out;
}

} // namespace

NotificationStore::NotificationStore(const std::filesystem::path& dataDir)
    : mPath(dataDir.empty() ? std::filesystem::path() : dataDir / FILE_NAME) {}

NotificationStore::Contents NotificationStore::Load() const {
    Contents contents;
    if (mPath.empty()) return contents;
    std::ifstream in(mPath);
    if (!in) return contents;
    std::stringstream text;
    text << in.rdbuf();
    // Closed before the possible rename below, since some systems refuse to move an open file.
    in.close();
    const std::string where = mPath.string();
    // With exceptions turned off, a syntax error yields a discarded value, which the next check
    // catches.
    const Json doc = Json::parse(text.str(), nullptr, false);
    // The order matters: the document must be an object with the key before "version" can be
    // looked up. A well-formed file of a different version is set aside as well.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("version") || doc["version"] != FORMAT_VERSION) {
        std::filesystem::path aside = mPath;
        aside += ".broken";
        std::error_code error;
        std::filesystem::rename(mPath, aside, error);
        LogError("{0}: not a notification file of version {1}; moved to {2}, starting with no notifications", where,
                 FORMAT_VERSION, error ? std::string("(could not move: ") + error.message() + ")" : aside.string());
        return contents;
    }
    contents.channels = ReadList<NotificationChannel>(doc, "channels", where, ChannelFrom);
    contents.scheduled = ReadList<PendingNotification>(doc, "scheduled", where, NotificationFrom);
    contents.shown = ReadList<PendingNotification>(doc, "shown", where, NotificationFrom);
    // A missing or non-integer counter starts at 1, and the loop then lifts it above the ids in
    // both lists: a stored 4 with a highest id of 9 gives 10. Otherwise a new notification could
    // share its id with a kept one.
    int next = doc.contains("nextId") && doc["nextId"].is_number_integer() ? doc["nextId"].get<int>() : 1;
    for (const auto* list : {&contents.scheduled, &contents.shown})
        for (const PendingNotification& p : *list) next = std::max(next, p.id + 1);
    contents.nextId = next;
    return contents;
}

bool NotificationStore::Save(const Contents& contents) const {
    // With no path there is nothing to write, and that counts as success.
    if (mPath.empty()) return true;
    Json doc;
    doc["version"] = FORMAT_VERSION;
    doc["nextId"] = contents.nextId;
    // Created before the loop, so an empty list is written as [] and not left out.
    doc["channels"] = Json::array();
    for (const NotificationChannel& c : contents.channels) doc["channels"].push_back(ChannelJson(c));
    doc["scheduled"] = Json::array();
    for (const PendingNotification& p : contents.scheduled) doc["scheduled"].push_back(NotificationJson(p));
    doc["shown"] = Json::array();
    for (const PendingNotification& p : contents.shown) doc["shown"].push_back(NotificationJson(p));

    std::error_code error;
    // The error is not checked here: if the folder is missing, opening the temporary file fails
    // and is reported below.
    std::filesystem::create_directories(mPath.parent_path(), error);
    std::filesystem::path temp = mPath;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        // Invalid UTF-8 in a title or text is replaced, since dump would otherwise throw and
        // nothing would be saved.
        out << doc.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
        // Pushes buffered data out, so that a write error shows in the check that follows.
        out.flush();
        if (!out) {
            LogError("{0}: cannot write the notifications: {1}", temp.string(), std::strerror(errno));
            return false;
        }
    }
    // Reached only after a complete write and with the stream closed, so a failure up to here
    // leaves the old file as it was.
    std::filesystem::rename(temp, mPath, error);
    if (error) {
        LogError("{0}: cannot replace the notification file: {1}", mPath.string(), error.message());
        return false;
    }
    return true;
}

} // namespace Platform
