/*
 * Keeps scheduled notifications in memory and mirrors them, with the registered channel, to a JSON
 * file. Schedule and CancelAll change the list and rewrite the file. Update takes out the entries
 * that are due, rewrites the file and passes each one to Deliver, which starts the notification
 * program or falls back to the log. The file is written here but not read back, so a new kit
 * starts with nothing pending.
 */
#include "services/kits/DesktopLocalNotificationKit.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/text/Ascii.h"
#include "engine/ui/RichText.h"
#include "frame/spine/TimerUtility.h"
#include "services/kits/KitEventLog.h"

namespace {

constexpr const char* kKit = "local-notifications";

bool IsControl(char ch) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the < 0x20 test,
    // so accented letters would count as control characters without this cast.
    const auto c = static_cast<unsigned char>(ch);
    return c < 0x20 || c == 0x7f;
}

// A title is one line: control characters become spaces.
std::string OneLine(const std::string& text) {
    std::string out = text;
    std::replace_if(out.begin(), out.end(), IsControl, ' ');
    return out;
}

}  // namespace

DesktopLocalNotificationKit::DesktopLocalNotificationKit(std::string program, std::string filePath)
    : program_(std::move(program)), filePath_(std::move(filePath)) {}

std::string DesktopLocalNotificationKit::FilePath() const {
    return filePath_.empty() ? engine::Platform::TemporaryCachePath() + "/" + FileName : filePath_;
}

void DesktopLocalNotificationKit::RegisterChannel(const Channel& channel) {
    // Replaces the channel held before. The file shows the new one from the next Write on, as
    // registering does not write by itself.
    channel_ = channel;
    KitEventLog::Record(kKit, "RegisterChannel", {{"id", channel.id}, {"name", channel.name}});
}

void DesktopLocalNotificationKit::Schedule(const Notification& notification) {
    pending_.push_back(notification);
    KitEventLog::Record(kKit, "Schedule",
                        {{"title", notification.title}, {"fireTime", notification.fireTime.ToIso8601()}});
    Write();
}

void DesktopLocalNotificationKit::CancelAll() {
    // Recorded before the clear, or the count would be 0.
    KitEventLog::Record(kKit, "CancelAll", {{"cancelled", pending_.size()}});
    pending_.clear();
    Write();
}

void DesktopLocalNotificationKit::Update() {
    if (pending_.empty()) return;
    // One reading of the clock for the whole pass, so every entry is judged against the same
    // instant.
    const engine::DateTime now = engine::DateTime::UtcNow();
    std::vector<Notification> due;
    // Waiting entries move to the front and due ones to the back, both still in the order they
    // were scheduled. At 12:02, fire times 12:05, 12:00, 12:10, 12:01 become 12:05, 12:10 and then
    // 12:00, 12:01. A time equal to now is due.
    auto stays = std::stable_partition(pending_.begin(), pending_.end(), [now](const Notification& entry) {
        return entry.fireTime.ToUniversalTime() > now;
    });
    // Without this return the file would be rewritten on every frame that has something waiting.
    if (stays == pending_.end()) return;
    due.assign(std::make_move_iterator(stays), std::make_move_iterator(pending_.end()));
    pending_.erase(stays, pending_.end());
    // The due entries have left the list by now, so each gets one attempt: a launch that fails is
    // logged and not queued again.
    Write();
    for (const Notification& notification : due) Deliver(notification);
}

void DesktopLocalNotificationKit::Deliver(const Notification& notification) {
    const bool shown = engine::Device::LaunchProgram(program_, Arguments(notification));
    KitEventLog::Record(kKit, "Show", {{"title", notification.title}, {"shown", shown}});
    if (!shown)
        engine::Log::Info(
            "Notification (not shown on the desktop): " + engine::Ascii::Printable(notification.title, 200) +
            ": " + engine::Ascii::Printable(notification.text, 400));
}

std::vector<std::string> DesktopLocalNotificationKit::Arguments(const Notification& notification) {
    // "--" ends the options, so a text that starts with '-' is never taken for one.
    return {std::string("--app-name=") + AppName, "--", OneLine(notification.title),
            EscapeMarkup(notification.text)};
}

std::string DesktopLocalNotificationKit::EscapeMarkup(const std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    // Tabs and carriage returns go, line feeds stay: "a\tb\r\nc" becomes "ab\nc".
    for (char c : text)
        if (c == '\n' || !IsControl(c)) kept += c;
    // The service reads the same three entities as the game's labels.
    return engine::RichText::Escape(kept);
}

void DesktopLocalNotificationKit::Write() {
    // An explicit array, so an empty list is written as [] and not as null. The ordered type keeps
    // the keys in the order given here.
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const Notification& n : pending_)
        entries.push_back({{"channelId", n.channelId},
                           {"title", n.title},
                           {"text", n.text},
                           {"fireTime", n.fireTime.ToIso8601()},
                           {"fireTimeUnix", TimerUtility::ConvertToTimestamp(n.fireTime.ToUniversalTime())},
                           {"smallIcon", n.smallIcon},
                           {"largeIcon", n.largeIcon}});
    nlohmann::ordered_json file = {{"channel",
                                    {{"id", channel_.id},
                                     {"name", channel_.name},
                                     {"importance", channel_.importance},
                                     {"description", channel_.description}}},
                                   {"notifications", std::move(entries)}};
    const std::string path = FilePath();
    // With the replace handler, invalid UTF-8 in a title or text becomes the replacement
    // character; the default handler would throw out of Schedule or Update.
    const std::string text = file.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The flag limits the warning to one per kit, since a folder that cannot be written would
    // otherwise be reported at every change.
    if (!engine::Files::WriteAllTextAtomic(path, text + "\n") && !reportedWriteFailure_) {
        reportedWriteFailure_ = true;
        engine::Log::Warning("Notifications: cannot write " + path);
    }
}
