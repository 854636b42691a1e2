/*
 * Builds the log lines for popups and panels and writes them at info level. The popup methods
 * share one helper for the start of the line and the panel methods another, so the wording stays
 * uniform. The popup methods write title and message as they receive them, so a caller holding
 * markup has to pass it through PlainText first.
 */
#include "frame/ui/UiLog.h"

#include "engine/core/Log.h"
#include "engine/text/Ascii.h"
#include "engine/ui/RichText.h"

namespace {

// Counted in bytes, before the dots are added; a character already begun is still finished.
constexpr std::size_t kMaxShown = 300;

std::string Named(std::string_view what, std::string_view kind, std::string_view title) {
    std::string line = "Popup ";
    line += what;
    line += " [";
    line += kind;
    line += "]";
    if (!title.empty()) {
        line += " \"";
        line += title;
        line += "\"";
    }
    return line;
}

std::string PanelLine(std::string_view what, UIPanel panel) {
    return std::string("Panel ") + std::string(what) + ": " + UIPanelName(panel) + " (" +
           std::to_string(static_cast<int>(panel)) + ")";
}

}  // namespace

std::string UiLog::PlainText(std::string_view markup) {
    const std::string plain = engine::RichText::StripTags(markup);
    std::string out;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const char c = plain[i];
        // Cut only where a character starts, so the line stays valid UTF-8.
        if (out.size() >= kMaxShown && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            out += "...";
            break;
        }
        // Dropping the CR of a CR LF pair makes the break one space instead of two; a CR on its
        // own still becomes a space below.
        if (c == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') continue;
        out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : engine::Ascii::IsControl(c) ? '?' : c;
    }
    return out;
}

void UiLog::PopupShown(std::string_view kind, std::string_view title, std::string_view message) {
    std::string line = Named("shown", kind, title);
    if (!message.empty()) {
        line += ": ";
        line += message;
    }
    engine::Log::Info(line);
}

void UiLog::PopupAnswered(std::string_view kind, std::string_view title, std::string_view answer) {
    engine::Log::Info(Named("answered", kind, title) + ": " + std::string(answer));
}

void UiLog::PopupDismissed(std::string_view kind, std::string_view title) {
    engine::Log::Info(Named("closed without an answer", kind, title));
}

void UiLog::PanelOpened(UIPanel panel) {
    engine::Log::Info(PanelLine("opened", panel));
}

void UiLog::PanelClosed(UIPanel panel) {
    engine::Log::Info(PanelLine("closed", panel));
}
