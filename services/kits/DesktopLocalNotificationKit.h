#pragma once

#include <string>
#include <vector>

#include "services/kits/ILocalNotificationKit.h"

// The local-notification scheduler on a desktop. It lives in the game's process, so nothing fires once the
// game has quit. What it holds is written to a JSON file in the cache folder ("local-notifications.json")
// whenever it changes, so a run can be checked afterwards. Each frame, a notification whose time has come
// is shown through the desktop notification service by starting the notification program directly with
// arguments (no shell), when launching is allowed (the window allows it; tests and headless runs do not),
// and logged otherwise. The text is escaped for the service's markup. Main thread.
class DesktopLocalNotificationKit : public ILocalNotificationKit {
public:
    static constexpr const char* FileName = "local-notifications.json";
    static constexpr const char* AppName = "Free Kick Duel";

    // An empty file path: the cache folder's, read at each write.
    explicit DesktopLocalNotificationKit(std::string program, std::string filePath = {});

    void RegisterChannel(const Channel& channel) override;
    void Schedule(const Notification& notification) override;
    void CancelAll() override;
    void Update() override;

    const std::vector<Notification>& Pending() const { return pending_; }
    std::string FilePath() const;

    // The program's arguments for one notification.
    static std::vector<std::string> Arguments(const Notification& notification);
    // The service's markup (&, <, >) escaped, control characters other than line breaks dropped.
    static std::string EscapeMarkup(const std::string& text);

private:
    void Write();
    void Deliver(const Notification& notification);

    std::string program_;
    std::string filePath_;
    Channel channel_;
    std::vector<Notification> pending_;
    bool reportedWriteFailure_ = false;
};
