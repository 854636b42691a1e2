#pragma once

#include <string>
#include <string_view>

#include "frame/ui/UIPanel.h"

// What the player sees, in the log: each popup and panel as it opens, with its kind and its title and
// message as plain text, and the answer taken. A headless or scripted run shows nothing else of the screen,
// so this is how its log tells why it stopped (a server error behind a popup, say).
class UiLog {
public:
    // Markup as a reader sees it, on one line: tags dropped, entities resolved, line breaks as spaces,
    // other control characters as '?', at most 300 bytes.
    static std::string PlainText(std::string_view markup);

    // Lines of the form:
    //   Popup shown [message] "Title": Text
    //   Popup answered [message] "Title": OK
    //   Popup closed without an answer [message] "Title"
    //   Panel opened: OptionsMenu (2)        Panel closed: OptionsMenu (2)
    // Title and message are plain text already; an empty one is left out.
    static void PopupShown(std::string_view kind, std::string_view title, std::string_view message);
    static void PopupAnswered(std::string_view kind, std::string_view title, std::string_view answer);
    static void PopupDismissed(std::string_view kind, std::string_view title);
    static void PanelOpened(UIPanel panel);
    static void PanelClosed(UIPanel panel);
};
