/*
 * Fills a label with the text for textId, formatted and upper-cased as its settings ask. OnEnable
 * registers with the manager's two events and also tries at once, so the label is filled whether
 * the texts are loaded already or arrive later. UpdateString does the work in a fixed order: look
 * up, format, upper-case, show. ToDisplayUpper changes case on UTF-8 text without using the
 * locale.
 */
#include "frame/localization/LocalizedText.h"

#include "engine/text/CompositeFormat.h"

namespace {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Maps one code point to its capital and returns any other unchanged. 0xF7 is left out because it
// is the division sign, sitting among the Latin-1 small letters. 0xFF has its capital outside
// Latin-1, at 0x178.
char32_t UpperOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;  // Latin-1 letters
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x137 && (c & 1)) return c - 1;  // Latin Extended-A pairs
    // Here the pairs run the other way: the even code is the small letter, so 0x142 becomes 0x141,
    // while the ranges before and after take the odd one.
    if (c >= 0x139 && c <= 0x148 && !(c & 1)) return c - 1;
    if (c >= 0x14A && c <= 0x177 && (c & 1)) return c - 1;
    if (c == 0x17A || c == 0x17C || c == 0x17E) return c - 1;
    return c;
}

}  // namespace

std::string ToDisplayUpper(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // Two-byte sequences hold every letter changed here; anything else is copied as it is.
        if ((b & 0xE0) == 0xC0 && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            // Joins five bits of the lead byte with six of the next. The bytes C3 A9 give 0xE9,
            // UpperOf makes it 0xC9, and AppendUtf8 writes C3 89.
            const char32_t c =
                (static_cast<char32_t>(b & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            AppendUtf8(out, UpperOf(c));
            i += 2;
        } else if (b < 0x80) {
            out += static_cast<char>(UpperOf(b));
            ++i;
        } else {
            out += text[i++];
        }
    }
    return out;
}

void LocalizedText::Awake() {
    _text = GetComponent<engine::Label>();
}

void LocalizedText::OnEnable() {
    if (LocalizationManager* manager = LocalizationManager::instance()) {
        manager->OnLocalizationLoaded.Register<&LocalizedText::UpdateString>(this);
        manager->OnLanguageChanged.Register<&LocalizedText::OnLanguageChanged>(this);
        // Kept so that OnDisable unregisters from the manager that holds these registrations.
        registeredWith_ = manager;
    }
    UpdateString();
}

void LocalizedText::OnDisable() {
    // The manager may be gone already (its events went with it).
    if (LocalizationManager* manager = registeredWith_.Get()) {
        manager->OnLocalizationLoaded.Unregister<&LocalizedText::UpdateString>(this);
        manager->OnLanguageChanged.Unregister<&LocalizedText::OnLanguageChanged>(this);
    }
    registeredWith_.Reset();
}

void LocalizedText::UpdateString() {
    if (!useTextId) return;
    LocalizationManager* manager = LocalizationManager::instance();
    engine::Label* label = _text.Get();
    // Before the texts are loaded the label is left as it is; OnLocalizationLoaded calls this
    // method again.
    if (manager == nullptr || !manager->localizationManagerLoaded() || label == nullptr) return;
    std::string text;
    // An unknown id leaves the label's present text in place, with no bracketed id as GetString
    // would give.
    if (!manager->TryGetString(textId, text)) return;
    if (useParams) {
        std::vector<engine::FormatArg> args(parameters.begin(), parameters.end());
        std::optional<std::string> formatted = engine::TryFormat(text, args);
        if (!formatted) {
            // When the parameters do not fit the placeholders, the label is blanked rather than
            // showing raw placeholders.
            label->SetText("");
            return;
        }
        text = std::move(*formatted);
    }
    // Done after formatting, so the inserted parameters are upper-cased too.
    if (isUppercase) text = ToDisplayUpper(text);
    label->SetText(std::move(text));
}
