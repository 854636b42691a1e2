/*
 * Builds popups from registered templates under one canvas, and drives the loading panel and the
 * scene transition curtain. A typical popup passes through Build, is described for the log, gets
 * its canvas and dismiss action in Initialize, and then its texts and button listeners. Where
 * TakeBlockFor is called, the popup also holds the scene's input block until a listener or the
 * dismiss action releases it. Listeners keep the popup as a Ref and check it on use, because it
 * may be gone by then. When Build fails, the methods that return a popup return nullptr.
 */
#include "frame/ui/PopupFactory.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/Label.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/BlockingPopupBehaviour.h"
#include "frame/ui/DownloaderPopupBehaviour.h"
#include "frame/ui/GenericPopupBehavior.h"
#include "frame/ui/LoadingPanel.h"
#include "frame/ui/MainMenuTriggeredBundlePopup.h"
#include "frame/ui/RateUsPopupBehaviour.h"
#include "frame/ui/SceneTransitionPopupBehaviour.h"
#include "frame/ui/SimplePopupBehaviour.h"
#include "frame/ui/SimpleTemporaryPopupBehaviour.h"
#include "frame/ui/UIInputBlocker.h"
#include "frame/ui/UiLog.h"

namespace {

std::string Text(const std::string& id) {
    // Without a LocalizationManager the id itself is shown, so ERROR_ERROR reads "[ERROR_ERROR]"
    // and the popup is not left without a title.
    if (LocalizationManager* texts = LocalizationManager::instance()) return texts->GetString(id);
    return "[" + id + "]";
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    // A template may lack a label; its text is then dropped.
    if (engine::Label* l = label.Get()) l->SetText(text);
}

// A listener that logs the answer, runs the caller's action (when there is one), then closes the popup as an
// answer and releases what the popup holds. The close is added even without an action, so the button never
// leaves the player stuck in front of a popup that cannot be closed.
template <class Popup>
std::function<void()> AnswerThenClose(Popup* popup, const char* answer, std::function<void()> action) {
    engine::Ref<Popup> ref(popup);
    // The answer is kept as a bare pointer, so it has to outlive the listener; the callers pass
    // string literals.
    return [ref, answer, action = std::move(action)] {
        if (Popup* p = ref.Get()) p->LogAnswer(answer);
        // Runs while the popup is still open and holds its block. The action may destroy the
        // popup, which is why the Ref is asked again afterwards.
        if (action) action();
        if (Popup* p = ref.Get()) {
            p->CloseFromAnswer();
            p->ReleaseInputBlock();
        }
    };
}

}  // namespace

void PopupFactory::OnAwake() {
    RegisterSceneTransitionListeners();
}

// Creates an instance of the template and returns its T, found on the root or else on a child. The
// result is therefore not always the top object of the template, which matters to code that moves
// the popup among its siblings.
template <class T>
T* PopupFactory::Build(const std::string& templateName) {
    engine::Canvas* parent = canvas.Get();
    engine::GameObject* root =
        engine::Templates::Instantiate(templateName, parent ? parent->transform() : nullptr);
    if (root == nullptr) return nullptr;
    T* popup = root->GetComponent<T>();
    if (popup == nullptr) popup = root->GetComponentInChildren<T>(true);
    if (popup == nullptr) {
        engine::Log::Error("PopupFactory: template '" + templateName +
                           "' holds no popup of the expected kind");
        // Without this a template of the wrong kind would stay on the canvas with nobody holding
        // it. The null popup is then returned below.
        engine::Destroy(root);
    }
    return popup;
}

namespace {

// The input blocker of the scene's panel container, while one exists.
UIInputBlocker* SceneInputBlocker() {
    BaseUIContainer* container = BaseUIContainer::instance();
    return container != nullptr ? container->inputBlocker.Get() : nullptr;
}

}  // namespace

// The factory passes itself along with the blocker, as BlockUIInput and UnblockUIInput do. In a
// scene without a panel container the popup still opens, only without a block.
void PopupFactory::TakeBlockFor(BasePopup* popup) {
    if (UIInputBlocker* blocker = SceneInputBlocker()) popup->HoldInputBlock(blocker, this);
}

void PopupFactory::BlockUIInput() {
    if (UIInputBlocker* blocker = SceneInputBlocker()) blocker->BlockInput(this);
}

void PopupFactory::UnblockUIInput() {
    if (UIInputBlocker* blocker = SceneInputBlocker()) blocker->UnblockInput(this);
}

SimplePopupBehaviour* PopupFactory::ShowSimplePopup(const std::string& title, const std::string& description,
                                                    Callback onOkAction) {
    SimplePopupBehaviour* popup = Build<SimplePopupBehaviour>(SimplePopupRef);
    if (popup == nullptr) return nullptr;
    // Taken before Initialize, so that the block is in place by the time the popup is set up.
    TakeBlockFor(popup);
    popup->DescribeForLog("message", title, description);
    engine::Ref<SimplePopupBehaviour> ref(popup);
    // The caller's action is wired twice: here for a dismissal, and in the OK listener, which
    // closes through CloseFromAnswer. Dismissing the message thus counts as accepting it.
    popup->Initialize(
        canvas.Get(),
        [ref, onOkAction] {
            // The block is given up before the caller's action runs, the reverse of the order in
            // AnswerThenClose.
            if (SimplePopupBehaviour* p = ref.Get()) p->ReleaseInputBlock();
            if (onOkAction) onOkAction();
        },
        false);
    SetText(popup->title, title);
    SetText(popup->description, description);
    if (engine::Button* ok = popup->okAction.Get())
        ok->onClick.AddListener(AnswerThenClose(popup, "OK", onOkAction));
    return popup;
}

SimplePopupBehaviour* PopupFactory::ShowSimpleErrorPopup(const std::string& description,
                                                         Callback onOkAction) {
    return ShowSimplePopup(Text("ERROR_ERROR"), description, std::move(onOkAction));
}

SimplePopupBehaviour* PopupFactory::ShowBlockingSimplePopup(const std::string& title,
                                                            const std::string& description,
                                                            Callback onOkAction) {
    SimplePopupBehaviour* popup = Build<SimplePopupBehaviour>(SimpleBlockingPopupRef);
    if (popup == nullptr) return nullptr;
    popup->DescribeForLog("blocking message", title, description);
    TakeBlockFor(popup);
    // No dismiss action is passed, so onOkAction can be reached only through the OK button.
    popup->Initialize(canvas.Get(), nullptr, false);
    SetText(popup->title, title);
    SetText(popup->description, description);
    if (engine::Button* ok = popup->okAction.Get())
        ok->onClick.AddListener(AnswerThenClose(popup, "OK", onOkAction));
    return popup;
}

SimplePopupBehaviour* PopupFactory::ShowVersionUpdatePopup(const std::string& title,
                                                           const std::string& description,
                                                           Callback onOkAction) {
    SimplePopupBehaviour* popup = Build<SimplePopupBehaviour>(UpdatePopupRef);
    if (popup == nullptr) return nullptr;
    popup->DescribeForLog("version update", title, description);
    TakeBlockFor(popup);
    popup->Initialize(canvas.Get(), onOkAction, false);
    SetText(popup->title, title);
    SetText(popup->description, description);
    if (engine::Button* ok = popup->okAction.Get()) {
        engine::Ref<SimplePopupBehaviour> ref(popup);
        // Unlike AnswerThenClose, this listener does not close the popup. After OK the version
        // message stays up unless the caller's action removes it, and only the input block is
        // released.
        ok->onClick.AddListener([ref, onOkAction] {
            if (SimplePopupBehaviour* p = ref.Get()) p->LogAnswer("OK");
            if (onOkAction) onOkAction();
            if (SimplePopupBehaviour* p = ref.Get()) p->ReleaseInputBlock();
        });
    }
    return popup;
}

// Shared by the yes/no questions, which differ in their template. It takes no input block, unlike
// the message popups above.
GenericPopupBehavior* PopupFactory::ShowGeneric(const std::string& templateName, const std::string& title,
                                                const std::string& description, Callback onYesAction,
                                                Callback onNoAction) {
    GenericPopupBehavior* popup = Build<GenericPopupBehavior>(templateName);
    if (popup == nullptr) return nullptr;
    popup->DescribeForLog("question", title, description);
    // The no action doubles as the dismiss action, so leaving the question unanswered counts as
    // no. It is copied, not moved, because the no button's listener needs it again below.
    popup->Initialize(canvas.Get(), onNoAction, false);
    SetText(popup->titleRef, title);
    SetText(popup->description, description);
    if (engine::Button* yes = popup->yesAction.Get())
        yes->onClick.AddListener(AnswerThenClose(popup, "yes", onYesAction));
    if (engine::Button* no = popup->noAction.Get())
        no->onClick.AddListener(AnswerThenClose(popup, "no", onNoAction));
    return popup;
}

GenericPopupBehavior* PopupFactory::ShowGenericPopup(const std::string& title, const std::string& description,
                                                     Callback onYesAction, Callback onNoAction) {
    // The callbacks are handed on by move, since nothing here uses them afterwards.
    // ShowGenericPlayWithGems and ShowGenericExpandedPopup do the same with their own templates.
    return ShowGeneric(GenericPopupRef, title, description, std::move(onYesAction), std::move(onNoAction));
}

GenericPopupBehavior* PopupFactory::ShowGenericPlayWithGems(const std::string& title,
                                                            const std::string& description,
                                                            Callback onYesAction, Callback onNoAction) {
    return ShowGeneric(GenericPlayWithGems, title, description, std::move(onYesAction),
                       std::move(onNoAction));
}

GenericPopupBehavior* PopupFactory::ShowGenericExpandedPopup(const std::string& title,
                                                             const std::string& description,
                                                             Callback onYesAction, Callback onNoAction) {
    return ShowGeneric(GenericPopupExpandedRef, title, description, std::move(onYesAction),
                       std::move(onNoAction));
}

BlockingPopupBehaviour* PopupFactory::ShowBlockingPopup(const std::string& title,
                                                        const std::string& description) {
    BlockingPopupBehaviour* popup = Build<BlockingPopupBehaviour>(BlockingPopupRef);
    if (popup == nullptr) return nullptr;
    popup->DescribeForLog("blocking", title, description);
    // Over every other popup of the canvas.
    engine::Transform* top = popup->transform();
    engine::Canvas* parent = canvas.Get();
    // Climbs to the ancestor directly below the canvas, because Build may have found the popup on
    // a child, and moving that child would reorder it only inside its own template. With canvas >
    // root > panel and the popup on panel, top goes from panel to root and stops there. Without a
    // canvas the loop is skipped and the popup's own transform is moved.
    while (parent != nullptr && top->parent() != nullptr && top->parent() != parent->transform())
        top = top->parent();
    top->SetAsLastSibling();
    TakeBlockFor(popup);
    // There is no dismiss action and no button is wired here, so taking the popup down is left to
    // whoever holds the returned pointer.
    popup->Initialize(canvas.Get(), nullptr, false);
    SetText(popup->title, title);
    SetText(popup->description, description);
    return popup;
}

BlockingPopupBehaviour* PopupFactory::ShowErrorBlockingPopup(const std::string& description) {
    return ShowBlockingPopup(Text("ERROR_ERROR"), description);
}

RateUsPopupBehaviour* PopupFactory::ShowRateUs(IntCallback onFinished) {
    RateUsPopupBehaviour* popup = Build<RateUsPopupBehaviour>(RateUsPopupRef);
    if (popup == nullptr) return nullptr;
    popup->DescribeForLog("rate us", "", "");
    TakeBlockFor(popup);
    popup->Initialize(canvas.Get(), nullptr, false);
    // The popup itself keeps onFinished. The two listeners below therefore pass no action and only
    // log the answer, close the popup and release its block.
    popup->InitRate(std::move(onFinished));
    // After the template's own bindings of RateAction and LaterAction.
    if (engine::Button* yes = popup->yesAction.Get())
        yes->onClick.AddListener(AnswerThenClose(popup, "rate", nullptr));
    if (engine::Button* no = popup->noAction.Get())
        no->onClick.AddListener(AnswerThenClose(popup, "later", nullptr));
    return popup;
}

DownloaderPopupBehaviour* PopupFactory::ShowDownloader(std::int64_t totalBytes) {
    DownloaderPopupBehaviour* popup = Build<DownloaderPopupBehaviour>(DownloaderPopupRef);
    if (popup == nullptr) return nullptr;
    popup->DescribeForLog("download", "", std::to_string(totalBytes) + " bytes");
    TakeBlockFor(popup);
    popup->Initialize(canvas.Get(), nullptr, false);
    // Only stores the figure: 52,428,800 bytes become 50, and the label shows it from the next
    // SetProgress on.
    popup->SetTotalBytes(totalBytes);
    return popup;
}

MainMenuTriggeredBundlePopup* PopupFactory::ShowMainMenuTriggeredPopup(BaseShopItemModel* itemModel,
                                                                       BundlePormotionPopupData* promoData,
                                                                       const std::string& popupTemplate) {
    MainMenuTriggeredBundlePopup* popup = Build<MainMenuTriggeredBundlePopup>(popupTemplate);
    if (popup == nullptr) return nullptr;
    popup->DescribeForLog("offer", popupTemplate, "");
    TakeBlockFor(popup);
    engine::Ref<MainMenuTriggeredBundlePopup> ref(popup);
    // The dismiss action gives back the input block and nothing more, as the caller has no
    // callback here.
    popup->Initialize(
        canvas.Get(),
        [ref] {
            if (MainMenuTriggeredBundlePopup* p = ref.Get()) p->ReleaseInputBlock();
        },
        false);
    // Comes after Initialize because the popup may be disabled right here: the base LoadBundle
    // does so for a null item. The returned pointer is not null even then, so it does not prove
    // that an offer is showing.
    popup->LoadBundle(itemModel, promoData);
    return popup;
}

// Prepares the same message as ShowSimplePopup for a caller that shows it later. No input block is
// taken, and the dismiss action is the caller's own, without a release.
SimplePopupBehaviour* PopupFactory::GetSimplePopup(const std::string& title, const std::string& description,
                                                   Callback onOkAction) {
    SimplePopupBehaviour* popup = Build<SimplePopupBehaviour>(SimplePopupRef);
    if (popup == nullptr) return nullptr;
    // Has to be set before Initialize, the call it is meant to influence.
    popup->SetShowOnInitialize(false);
    popup->DescribeForLog("message", title, description);
    popup->Initialize(canvas.Get(), onOkAction, false);
    SetText(popup->title, title);
    SetText(popup->description, description);
    if (engine::Button* ok = popup->okAction.Get())
        ok->onClick.AddListener(AnswerThenClose(popup, "OK", onOkAction));
    return popup;
}

// Wires the question just as ShowGeneric does, apart from the show flag, so a change to the
// listeners there has to be repeated here.
GenericPopupBehavior* PopupFactory::GetGenericPopup(const std::string& title, const std::string& description,
                                                    Callback onYesAction, Callback onNoAction) {
    GenericPopupBehavior* popup = Build<GenericPopupBehavior>(GenericPopupRef);
    if (popup == nullptr) return nullptr;
    popup->SetShowOnInitialize(false);
    popup->DescribeForLog("question", title, description);
    popup->Initialize(canvas.Get(), onNoAction, false);
    SetText(popup->titleRef, title);
    SetText(popup->description, description);
    if (engine::Button* yes = popup->yesAction.Get())
        yes->onClick.AddListener(AnswerThenClose(popup, "yes", onYesAction));
    if (engine::Button* no = popup->noAction.Get())
        no->onClick.AddListener(AnswerThenClose(popup, "no", onNoAction));
    return popup;
}

// A message that needs no answer: it skips Initialize, takes no input block and gives the caller
// no pointer. With no DescribeForLog call, it is logged directly.
void PopupFactory::ShowSimpleTemporaryPopup(const std::string& message) {
    if (SimpleTemporaryPopupBehaviour* popup =
            Build<SimpleTemporaryPopupBehaviour>(SimpleTemporaryPopupRef)) {
        UiLog::PopupShown("short message", "", UiLog::PlainText(message));
        popup->Show(message);
    }
}

void PopupFactory::ShowServerCallSpinner(bool showInstant) {
    LoadingPanel* panel = loadingPanel.Get();
    if (panel == nullptr) return;
    // An instant spinner is counted too: its hide takes one request away, and uncounted it would take away
    // another caller's request and hide the spinner while that caller still waits.
    panel->RequestShow();
    // Otherwise the panel appears by itself once its Update has counted enough waiting time.
    if (showInstant) panel->ShowPanel();
}

// Call it once for each ShowServerCallSpinner, instant or not. After two shows the first hide
// leaves the spinner up and the second removes it; a further one changes nothing.
void PopupFactory::HideServerCallSpinner() {
    if (LoadingPanel* panel = loadingPanel.Get()) panel->RequestHide();
}

void PopupFactory::ShowSceneTransition(Callback showFinished, bool showProgressBar) {
    if (SceneTransitionPopupBehaviour* curtain = sceneTransitionPopup.Get()) {
        curtain->Show(std::move(showFinished), showProgressBar);
        // The callback has been moved into the curtain, so the call below must not be reached.
        return;
    }
    // Without a curtain there is nothing to wait for; the caller goes on at once.
    if (showFinished) showFinished();
}

void PopupFactory::HideSceneTransition() {
    if (SceneTransitionPopupBehaviour* curtain = sceneTransitionPopup.Get()) curtain->Hide();
}

// Looks at the curtain once, when OnAwake runs, so a curtain assigned later is not registered by
// that call.
void PopupFactory::RegisterSceneTransitionListeners() {
    if (SceneTransitionPopupBehaviour* curtain = sceneTransitionPopup.Get()) curtain->RegisterCallbacks();
}
