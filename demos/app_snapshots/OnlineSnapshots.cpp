// The online services as the user sees them: the update kit's three dialogs
// (online/update-newer, -uptodate, -error), the news button with badges 0, 4
// and 9 (online/news-badges), the news list open at its button with four
// items (online/news-popover), a wide and a tall notice in their bubbles
// (online/notice-wide, -tall) and the sign-up dialog holding a long address
// (online/signup-long-address).
#include <memory>

#include "app/OnlineFeature.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "panels/SxAdvertisementClass.h"
#include "panels/SxEmailSignupDialog.h"
#include "panels/SxNewsController.h"
#include "platform/SxUpdateKit.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxToolkitClock.h"

namespace
{
// Draws the online windows, buttons and bubbles and hands each one to writeAppSnapshot, adding up
// what it returns so that a scene function ends with 0 only when nothing failed. The update
// dialogs and news badges are drawn by themselves, while the popover, notices and sign-up get a
// fresh main component from makeOnlineSceneComponent, so no window state passes between them. The
// app details in SxUpdateKit and the time in SxToolkitClock are set through static calls and
// outlive a scene, which is why the sign-up scene resets the clock. The registrations at the end
// tie each function to a scene name.
class OnlineStrip : public juce::Component
{
public:
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(40, 40, 40)); }
};

std::unique_ptr<VelumbraAppComponent> makeOnlineSceneComponent()
{
    auto component = makeSnapshotMainComponent();
    component->buildUserInterface();
    return component;
}

int writeUpdateDialogs(const juce::File& folder, int)
{
    // Set before any dialog content is built. The version number is used again below as the newest
    // one, so the up-to-date verdict agrees with the installed version.
    SxUpdateKit::setAppDetails("Dovomar Software", "Velumbra Pro", 67598);
    using Kind = SxUpdateKit::FeedVerdict::Kind;
    int failed = 0;
    const std::pair<Kind, const char*> dialogs[] = {
        {Kind::newer, "online/update-newer"}, {Kind::upToDate, "online/update-uptodate"}, {Kind::failed, "online/update-error"}};
    for (const auto& [kind, name] : dialogs)
    {
        SxUpdateKit::FeedVerdict verdict;
        verdict.kind = kind;
        // Only the newer verdict names a different version; the up-to-date and failed ones both
        // carry the installed number.
        verdict.newestVersion = kind == Kind::newer ? SxUpdateKit::packVersion("1.9.2") : 67598;
        auto content = SxUpdateKit::makeDialogContent(verdict);
        failed += writeAppSnapshot(*content, folder, name);
    }
    return failed;
}

int writeNewsBadges(const juce::File& folder, int)
{
    OnlineStrip strip;
    strip.setSize(190, 34);
    // The vector owns the buttons, since the strip keeps plain pointers to its children. Being
    // declared after the strip, it is destroyed first, and each button then leaves a parent that
    // still exists.
    std::vector<std::unique_ptr<SxNotifyButton>> buttons;
    for (int count : {0, 4, 9})
    {
        auto button = std::make_unique<SxNotifyButton>("newsButton", sxInterfaceImage("tool_news"), "Shows the Latest News.");
        // The size is read before the push, so the buttons start at x = 10, 70 and 130, and the
        // last ends at 180 inside the 190 wide strip.
        button->setBounds(10 + (int) buttons.size() * 60, 2, 50, 30);
        button->setCount(count);
        strip.addAndMakeVisible(*button);
        buttons.push_back(std::move(button));
    }
    return writeAppSnapshot(strip, folder, "online/news-badges");
}

juce::Image onlineNoticePicture(int width, int height)
{
    juce::Image image(juce::Image::RGB, width, height, true);
    juce::Graphics g(image);
    g.setGradientFill(juce::ColourGradient(juce::Colour(79, 195, 212), 0.0f, 0.0f, juce::Colour(40, 60, 120),
                                           (float) width, (float) height, false));
    g.fillAll();
    g.setColour(juce::Colours::white);
    // The shorter side sets the text height: a 1024 x 256 picture gets 51.2, a 100 x 200 one gets
    // 20.
    g.setFont(juce::Font((float) std::min(width, height) / 5.0f, juce::Font::bold));
    g.drawText("New brushes", image.getBounds(), juce::Justification::centred);
    return image;
}

int writeNewsPopover(const juce::File& folder, int)
{
    auto component = makeOnlineSceneComponent();
    component->getOnlineFeature().showNewsCount(4, 4);
    juce::Component* topBar = component->findChildWithID("topBar");
    // findChildWithID looks at direct children only, so the button is found in two steps, through
    // the top bar.
    juce::Component* anchor = topBar != nullptr ? topBar->findChildWithID("newsButton") : nullptr;
    if (anchor == nullptr)
        return 1;
    // Pictures as wide as the list, one with transparent corners, so the
    // backing shows.
    SxNewsPopoverComboBox popover;
    for (int i = 0; i < 4; ++i)
    {
        juce::Image picture = onlineNoticePicture(375, 127);
        if (i == 1)
        {
            // The picture is RGB and can't hold transparency, so it is redrawn into a cleared ARGB
            // image through a rounded clip, which leaves the corners empty.
            juce::Image rounded(juce::Image::ARGB, 375, 127, true);
            juce::Graphics g(rounded);
            g.reduceClipRegion(juce::Path([] {
                juce::Path p;
                p.addRoundedRectangle(0.0f, 0.0f, 375.0f, 127.0f, 30.0f);
                return p;
            }()));
            g.drawImageAt(picture, 0, 0);
            picture = rounded;
        }
        popover.addItem({}, picture);
    }
    popover.showPopover(anchor);
    const int failed = writeAppSnapshot(*component, folder, "online/news-popover");
    if (popover.callOut != nullptr)
        popover.callOut->dismiss();
    return failed;
}

int writeNotices(const juce::File& folder, int)
{
    int failed = 0;
    for (const auto& [w, h, name] : {std::tuple<int, int, const char*>{1024, 256, "online/notice-wide"},
                                     std::tuple<int, int, const char*>{100, 200, "online/notice-tall"}})
    {
        auto component = makeOnlineSceneComponent();
        juce::Component* anchor = component->getNoticeAnchor();
        if (anchor == nullptr)
            return 1;
        const auto fitted = SxAdvertisementClass::fittedPictureSize(w, h);
        SxComponent content;
        content.setSize(fitted.getWidth() + 1, fitted.getHeight() + 1);
        const juce::Image picture = onlineNoticePicture(w, h);
        SxImageButton button("mainImageButton");
        button.setImages(false, true, true, picture, 1.0f, {}, picture, 1.0f, {}, picture, 1.0f, {});
        content.addAndMakeVisible(button);
        button.setBounds(content.getLocalBounds());
        // The bubble lives in the main component, so the anchor's bounds are converted to that
        // component's coordinates. It is declared after the content it points to and so is
        // destroyed before it.
        SxCallOutBox bubble(&content, component->getLocalArea(anchor, anchor->getLocalBounds()), component.get(), false);
        failed += writeAppSnapshot(*component, folder, name);
        bubble.dismiss();
    }
    return failed;
}

int writeSignup(const juce::File& folder, int)
{
    auto component = makeOnlineSceneComponent();
    const std::int64_t start = 2000000;
    // The toolkit clock is held at a fixed time and then moved on by 600 in one step, so code that
    // reads it sees the time pass while the message loop runs for only about 90 ms.
    SxToolkitClock::set(start);
    auto* dialog = new SxEmailSignupDialog(*component, nullptr);
    // The message loop runs while the dialog is up. If the dialog is deleted elsewhere, the safe
    // pointer turns null and the delete at the end does nothing.
    juce::Component::SafePointer<juce::Component> safe(dialog);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
    SxToolkitClock::set(start + 600);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(60);
    dialog->addressBox->setText("first.middle.lastname+newsletters@mail.a-very-long-domain-name.example.co.uk");
    const int failed = writeAppSnapshot(*component, folder, "online/signup-long-address");
    // Without this, later scenes in the same run would keep the fixed time.
    SxToolkitClock::reset();
    delete safe.getComponent();
    return failed;
}

const AppSnapshotRegistration updateDialogsScene("online-update-dialogs", writeUpdateDialogs);
const AppSnapshotRegistration newsBadgesScene("online-news-badges", writeNewsBadges);
const AppSnapshotRegistration newsPopoverScene("online-news-popover", writeNewsPopover);
const AppSnapshotRegistration noticesScene("online-notices", writeNotices);
const AppSnapshotRegistration signupScene("online-signup", writeSignup);
} // namespace
