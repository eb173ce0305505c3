/*
 * Keeps the update check's settings in one shared KitState, fetches the feed on worker threads and
 * shows the result in a single dialog window on the message thread. A check copies the address and
 * running version under the lock, lets a worker fetch and judge the feed, records the time, and
 * posts the verdict back with callAsync. Each check carries the generation it started in, so an
 * answer that arrives after cleanup is dropped. The lock is a plain mutex that getStateFile also
 * takes, so no code may read or write the state file while holding it.
 */
#include "platform/SxUpdateKit.h"

#include "platform/SxOnlineAddress.h"
#include "platform/SxOpener.h"
#include "platform/SxPlatformFolders.h"
#include "platform/SxXmlReader.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// One day in milliseconds, 86,400,000, the unit of currentTimeMillis.
constexpr juce::int64 updateCheckInterval = 24 * 60 * 60 * 1000;

// The kit's dialog: a title, a line of text, the automatic-checks box and
// one or two buttons.
class SxUpdateDialog : public juce::Component
{
public:
    // The state picks the texts and buttons in show(), the width of the primary button in
    // resized() and what a click on that button does.
    enum class State
    {
        checking,
        upToDate,
        newer,
        failed
    };

    SxUpdateDialog()
    {
        setName("updateKitDialog");
        title.setFont(juce::Font(17.0f, juce::Font::bold));
        text.setFont(juce::Font(14.0f));
        text.setJustificationType(juce::Justification::topLeft);
        title.setName("updateKitTitle");
        text.setName("updateKitText");
        for (auto* label : {&title, &text})
        {
            label->setColour(juce::Label::textColourId, juce::Colours::white);
            addAndMakeVisible(label);
        }
        automatic.setName("updateKitAutomaticChecks");
        automatic.setButtonText("Check for updates automatically once a day");
        automatic.setColour(juce::ToggleButton::textColourId, juce::Colours::white);
        automatic.setColour(juce::ToggleButton::tickColourId, juce::Colours::white);
        // Set without a notification, so that showing the stored choice does not run onClick and
        // write the state file again. Reading it takes the kit's lock, so a dialog must not be
        // built while that lock is held.
        automatic.setToggleState(SxUpdateKit::areAutomaticChecksOn(), juce::dontSendNotification);
        automatic.onClick = [this] { SxUpdateKit::setAutomaticChecks(automatic.getToggleState()); };
        addAndMakeVisible(automatic);
        primary.setName("updateKitPrimaryButton");
        secondary.setName("updateKitSecondaryButton");
        addAndMakeVisible(primary);
        // Added hidden: show() makes it visible for State::newer alone.
        addChildComponent(secondary);
        setSize(440, 170);
    }

    // Puts the dialog into a state and may be called again on the same dialog, as when "Checking"
    // turns into the answer. newest is read for State::newer alone, so the checking call can pass
    // -1. running must be a packed version.
    void show(State newState, int newest, int running, const juce::String& page)
    {
        state = newState;
        downloadPage = page;
        const juce::String product = juce::JUCEApplicationBase::getInstance() != nullptr
                                         ? juce::JUCEApplicationBase::getInstance()->getApplicationName()
                                         : juce::String("Velumbra Pro");
        // A name given through setProductName wins; the application's own name fills in when none
        // was set.
        productName = productName.isEmpty() ? product : productName;
        // Hidden first, so a dialog that leaves State::newer does not keep the second button.
        secondary.setVisible(false);
        switch (state)
        {
            case State::checking:
                title.setText("Checking for updates...", juce::dontSendNotification);
                text.setText("Reading the update information.", juce::dontSendNotification);
                primary.setButtonText("Cancel");
                break;
            case State::upToDate:
                title.setText("You're up to date!", juce::dontSendNotification);
                text.setText(productName + " " + SxUpdateKit::versionText(running)
                                 + " is currently the newest version available.",
                             juce::dontSendNotification);
                primary.setButtonText("Close");
                break;
            case State::newer:
                title.setText("A new version of " + productName + " is available!", juce::dontSendNotification);
                text.setText(productName + " " + SxUpdateKit::versionText(newest) + " is now available (you have "
                                 + SxUpdateKit::versionText(running)
                                 + "). Would you like to open its download page?",
                             juce::dontSendNotification);
                primary.setButtonText("Open Download Page");
                secondary.setButtonText("Not Now");
                secondary.setVisible(true);
                break;
            case State::failed:
                title.setText("Update Error!", juce::dontSendNotification);
                text.setText("An error occurred while reading the update information. Please try again later.",
                             juce::dontSendNotification);
                primary.setButtonText("Close");
                break;
        }
        // One handler serves all states because it reads state at the moment of the click, not
        // when it was set. For a newer version the page is opened first, then the dialog asks to
        // be closed.
        primary.onClick = [this] {
            if (state == State::newer)
                openDownloadPage();
            close();
        };
        secondary.onClick = [this] { close(); };
        // The bounds depend on state, not just on size, so the layout is redone even though the
        // dialog has not been resized.
        resized();
    }

    State getState() const { return state; }
    // Run by either button. The dialog cannot delete itself, so whoever shows it decides here what
    // closing means; unset, the buttons close nothing.
    std::function<void()> onClose;

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(58, 58, 58)); }

    void resized() override
    {
        title.setBounds(16, 12, getWidth() - 32, 24);
        text.setBounds(16, 40, getWidth() - 32, 50);
        automatic.setBounds(12, 94, getWidth() - 24, 24);
        // The longer "Open Download Page" needs 160 pixels. At a width of 440 the button then
        // starts at 440 - 16 - 160 = 264 and the second one at 164, which leaves a gap of 10
        // pixels between them.
        const int primaryWidth = state == State::newer ? 160 : 90;
        primary.setBounds(getWidth() - 16 - primaryWidth, getHeight() - 40, primaryWidth, 26);
        secondary.setBounds(primary.getX() - 100, getHeight() - 40, 90, 26);
    }

    void setProductName(const juce::String& name) { productName = name; }

private:
    void openDownloadPage()
    {
        // The link is text out of the feed, so it goes to the opener only with a web scheme;
        // anything else, an empty page included, is ignored.
        if (downloadPage.startsWithIgnoreCase("https://") || downloadPage.startsWithIgnoreCase("http://"))
            SxOpener::openUrl(downloadPage);
    }
    void close()
    {
        if (onClose)
            onClose();
    }

    State state = State::checking;
    juce::String downloadPage, productName;
    juce::Label title, text;
    juce::ToggleButton automatic;
    juce::TextButton primary, secondary;
};

// The frame round the dialog. It owns the content and passes its close button on through onClose,
// so both ways of closing end in the same code.
class SxUpdateWindow : public juce::DocumentWindow
{
public:
    // Takes ownership of content. The last argument of the base class keeps the window off the
    // desktop, since kitShowDialog decides that.
    explicit SxUpdateWindow(SxUpdateDialog* content)
        : juce::DocumentWindow("Software Update", juce::Colour(58, 58, 58), juce::DocumentWindow::closeButton, false)
    {
        setUsingNativeTitleBar(false);
        // With true the window follows the size of its content, so the content must have its size
        // before it gets here; the dialog's constructor sets it.
        setContentOwned(content, true);
        centreWithSize(getWidth(), getHeight());
    }
    void closeButtonPressed() override
    {
        if (onClose)
            onClose();
    }
    std::function<void()> onClose;
};

// All the state of the kit. The fields from canShutdown to generation are read and written under
// lock; those below them belong to the message thread and need none.
struct KitState
{
    std::mutex lock;
    SxUpdateKit::CanShutdownCallback canShutdown;
    SxUpdateKit::ShutdownRequestCallback shutdownRequest;
    juce::String appcastUrl;
    juce::String company = "Dovomar Software", product = "Velumbra Pro";
    int runningVersion = 0;
    // A finished thread stays in the list until cleanup joins it. Destroying a std::thread that is
    // still joinable ends the process, so once a check has started cleanup must run before the
    // program exits.
    std::vector<std::thread> workers;
    // Bumped by cleanup: answers of checks from before it are dropped.
    int generation = 0;

    // Message thread only.
    std::unique_ptr<SxUpdateWindow> window;
    // Points into window, which owns the dialog. The two are set and cleared together, so dialog
    // is null whenever window is.
    SxUpdateDialog* dialog = nullptr;
    int raises = 0;
    bool onDesktop = true;
};

KitState& kit()
{
    // Built on first use, which the language makes thread-safe, so the calls can come in any order
    // and from any thread.
    static KitState state;
    return state;
}

// The text between "://" and the next slash; a port stays part of it. Without "://" the result is
// empty.
juce::String kitHostOf(const juce::String& url)
{
    return url.fromFirstOccurrenceOf("://", false, false).upToFirstOccurrenceOf("/", false, false);
}

// Blocks for as long as the fetch takes, so it is called on worker threads. A failed fetch returns
// a default verdict, whose kind is failed, and so looks the same to the caller as an unreadable
// feed.
SxUpdateKit::FeedVerdict kitFetchVerdict(const juce::String& url, int running)
{
    const auto answer = SxOnlineAddress::fetch(juce::URL(url), kitHostOf(url), SxOnlineAddress::maxTextBytes);
    if (!answer.ok)
        return {};
    return SxUpdateKit::readFeed(answer.data, running);
}

void kitCloseDialog()
{
    auto& k = kit();
    // Cleared before the window goes, so getDialogContent cannot hand out a deleted dialog.
    // Calling this with no window open does nothing.
    k.dialog = nullptr;
    k.window.reset();
}

// Message thread: opens the dialog (or brings it to the front) in a state.
SxUpdateDialog& kitShowDialog()
{
    auto& k = kit();
    if (k.window == nullptr)
    {
        // Built before the lock is taken: its constructor reads the state file, and getStateFile
        // takes the same lock.
        auto* content = new SxUpdateDialog();
        {
            std::lock_guard<std::mutex> guard(k.lock);
            content->setProductName(k.product);
        }
        // Closing is put off to a later message. The call comes from a button inside the window,
        // and deleting the window at once would destroy that button while its click is still being
        // handled.
        content->onClose = [] { juce::MessageManager::callAsync([] { kitCloseDialog(); }); };
        k.window = std::make_unique<SxUpdateWindow>(content);
        k.window->onClose = content->onClose;
        k.dialog = content;
        if (k.onDesktop)
        {
            k.window->setVisible(true);
            k.window->addToDesktop();
        }
    }
    k.window->toFront(true);
    return *k.dialog;
}

// The failed case leaves the switch for the last return, so a kind that matches no case also shows
// as a failure.
SxUpdateDialog::State kitStateOf(SxUpdateKit::FeedVerdict::Kind kind)
{
    switch (kind)
    {
        case SxUpdateKit::FeedVerdict::Kind::upToDate: return SxUpdateDialog::State::upToDate;
        case SxUpdateKit::FeedVerdict::Kind::newer: return SxUpdateDialog::State::newer;
        case SxUpdateKit::FeedVerdict::Kind::failed: break;
    }
    return SxUpdateDialog::State::failed;
}

// A file that is missing, unreadable or has another root tag gives an empty element. Its
// attributes then fall back to their defaults: automatic checks off and no last check.
juce::XmlElement kitReadState()
{
    if (auto xml = juce::parseXML(SxUpdateKit::getStateFile()))
        if (xml->hasTagName("UPDATECHECKS"))
            return *xml;
    return juce::XmlElement("UPDATECHECKS");
}

// Writes the whole element. Callers therefore read the state first and change one attribute, so
// that the other one survives.
void kitWriteState(const juce::XmlElement& xml)
{
    const juce::File file = SxUpdateKit::getStateFile();
    file.getParentDirectory().createDirectory();
    xml.writeTo(file);
}

void kitRecordCheckTime()
{
    auto xml = kitReadState();
    // Stored as text because milliseconds since 1970 do not fit the int that an attribute can take
    // directly.
    xml.setAttribute("lastCheckTime", juce::String(juce::Time::currentTimeMillis()));
    kitWriteState(xml);
}

// Takes the lock itself, so callers must have released it.
void kitStartWorker(std::function<void()> job)
{
    auto& k = kit();
    std::lock_guard<std::mutex> guard(k.lock);
    k.workers.emplace_back(std::move(job));
}
} // namespace

void SxUpdateKit::setCanShutdownCallback(CanShutdownCallback callback)
{
    std::lock_guard<std::mutex> guard(kit().lock);
    kit().canShutdown = std::move(callback);
}

void SxUpdateKit::setShutdownRequestCallback(ShutdownRequestCallback callback)
{
    std::lock_guard<std::mutex> guard(kit().lock);
    kit().shutdownRequest = std::move(callback);
}

void SxUpdateKit::setAppcastUrl(const char* utf8Url)
{
    std::lock_guard<std::mutex> guard(kit().lock);
    // A null address counts as empty text, since fromUTF8 needs a real pointer.
    kit().appcastUrl = juce::String::fromUTF8(utf8Url != nullptr ? utf8Url : "");
}

void SxUpdateKit::setAppDetails(const juce::String& company, const juce::String& product, int runningVersion)
{
    std::lock_guard<std::mutex> guard(kit().lock);
    kit().company = company;
    kit().product = product;
    kit().runningVersion = runningVersion;
}

int SxUpdateKit::askCanShutdown()
{
    CanShutdownCallback callback;
    {
        // The callback is copied under the lock and called after it is released, so it may call
        // back into the kit without a deadlock.
        std::lock_guard<std::mutex> guard(kit().lock);
        callback = kit().canShutdown;
    }
    return callback ? callback() : 0;
}

void SxUpdateKit::askToShutDown()
{
    ShutdownRequestCallback callback;
    {
        std::lock_guard<std::mutex> guard(kit().lock);
        callback = kit().shutdownRequest;
    }
    if (callback)
        callback();
}

juce::File SxUpdateKit::getStateFile()
{
    juce::String company, product;
    {
        std::lock_guard<std::mutex> guard(kit().lock);
        company = kit().company;
        product = kit().product;
    }
    return SxPlatformFolders::getDataRoot().getChildFile(company).getChildFile(product).getChildFile(
        "UpdateChecks.xml");
}

bool SxUpdateKit::areAutomaticChecksOn()
{
    return kitReadState().getBoolAttribute("automaticChecks", false);
}

void SxUpdateKit::setAutomaticChecks(bool on)
{
    auto xml = kitReadState();
    xml.setAttribute("automaticChecks", on ? 1 : 0);
    kitWriteState(xml);
}

void SxUpdateKit::init()
{
    if (!areAutomaticChecksOn())
        return;
    const auto last = kitReadState().getStringAttribute("lastCheckTime").getLargeIntValue();
    const auto now = juce::Time::currentTimeMillis();
    // Skips the check when the last one is less than a day old. A missing time reads as 0 and a
    // time ahead of the clock, as after the clock was set back, is not trusted; both lead to a
    // check. Exactly 24 hours later the check runs.
    if (last > 0 && last <= now && now - last < updateCheckInterval)
        return;

    juce::String url;
    int running, generation;
    {
        std::lock_guard<std::mutex> guard(kit().lock);
        url = kit().appcastUrl;
        running = kit().runningVersion;
        // Taken together with the address, so the answer can be matched to the kit's state when
        // the check began.
        generation = kit().generation;
    }
    kitStartWorker([url, running, generation] {
        const auto verdict = kitFetchVerdict(url, running);
        // Recorded whatever the verdict, so a failed quiet check is not tried again at start-up
        // until a day has passed.
        kitRecordCheckTime();
        if (verdict.kind != FeedVerdict::Kind::newer)
            return;
        juce::MessageManager::callAsync([verdict, running, generation] {
            {
                std::lock_guard<std::mutex> guard(kit().lock);
                if (kit().generation != generation)
                    return;
            }
            // An open window already shows a check of its own, and the quiet answer must not
            // overwrite it.
            if (kit().window != nullptr)
                return;
            kitShowDialog().show(SxUpdateDialog::State::newer, verdict.newestVersion, running, verdict.downloadPage);
        });
    });
}

void SxUpdateKit::checkUpdateWithUi()
{
    int generation;
    {
        std::lock_guard<std::mutex> guard(kit().lock);
        // Taken at the time of the call, before the message is posted. If cleanup runs in between,
        // the numbers differ and no dialog opens.
        generation = kit().generation;
    }
    juce::MessageManager::callAsync([generation] {
        auto& k = kit();
        juce::String url;
        int running;
        {
            // The lock covers the copies alone, because kitShowDialog and kitStartWorker below
            // take it again.
            std::lock_guard<std::mutex> guard(k.lock);
            if (k.generation != generation)
                return;
            url = k.appcastUrl;
            running = k.runningVersion;
        }
        if (k.window != nullptr)
        {
            ++k.raises;
            k.window->toFront(true);
            return;
        }
        auto& dialog = kitShowDialog();
        dialog.show(SxUpdateDialog::State::checking, -1, running, {});
        // Becomes null when the dialog is deleted. If the user cancels and starts another check,
        // the late answer of the first finds null and cannot land in the new dialog.
        juce::Component::SafePointer<juce::Component> shown(&dialog);
        kitStartWorker([url, running, generation, shown] {
            const auto verdict = kitFetchVerdict(url, running);
            kitRecordCheckTime();
            // The worker must not touch components, so the answer travels back to the message
            // thread, where the generation is checked again before the dialog is used.
            juce::MessageManager::callAsync([verdict, running, generation, shown] {
                {
                    std::lock_guard<std::mutex> guard(kit().lock);
                    if (kit().generation != generation)
                        return;
                }
                if (auto* dialog = dynamic_cast<SxUpdateDialog*>(shown.getComponent()))
                    dialog->show(kitStateOf(verdict.kind), verdict.newestVersion, running, verdict.downloadPage);
            });
        });
    });
}

void SxUpdateKit::cleanup()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> guard(kit().lock);
        ++kit().generation;
        // Moved out so that the join below happens without the lock. A worker still needs it in
        // kitRecordCheckTime, through getStateFile, and joining under the lock would wait forever.
        workers.swap(kit().workers);
        kit().canShutdown = nullptr;
        kit().shutdownRequest = nullptr;
    }
    for (auto& worker : workers)
        worker.join();
    // Components are deleted on the message thread alone. Asking without creating keeps a late
    // cleanup from making a new message manager.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
        && juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        kitCloseDialog();
        kit().raises = 0;
    }
}

void SxUpdateKit::setDialogsOnDesktop(bool onDesktop)
{
    // Read when a window is made, so it affects the next dialog and not one already open.
    kit().onDesktop = onDesktop;
}

juce::Component* SxUpdateKit::getDialogContent()
{
    return kit().dialog;
}

int SxUpdateKit::getDialogRaiseCount()
{
    return kit().raises;
}

// Missing parts count as 0: "2.5" gives 2, then 2 x 256 + 5 = 517, then 517 x 256 + 0 = 132352.
// Packed numbers compare in version order. The largest, 32767.255.255, is 2147483647, just what an
// int can hold.
int SxUpdateKit::packVersion(const juce::String& text)
{
    juce::StringArray parts;
    parts.addTokens(text.trim(), ".", {});
    if (parts.isEmpty() || parts.size() > 3)
        return -1;
    int packed = 0;
    for (int i = 0; i < 3; ++i)
    {
        const juce::String part = i < parts.size() ? parts[i] : juce::String("0");
        // An empty part, as in "1..2", is refused. The limit of five characters keeps getIntValue
        // from overflowing before the range is checked.
        if (part.isEmpty() || part.length() > 5 || !part.containsOnly("0123456789"))
            return -1;
        const int value = part.getIntValue();
        if (value > (i == 0 ? 32767 : 255))
            return -1;
        packed = packed * 256 + value;
    }
    return packed;
}

// Undoes packVersion, with all three parts written out: 132352 becomes "2.5.0".
juce::String SxUpdateKit::versionText(int packed)
{
    return juce::String(packed >> 16) + "." + juce::String((packed >> 8) & 0xff) + "." + juce::String(packed & 0xff);
}

SxUpdateKit::FeedVerdict SxUpdateKit::readFeed(const juce::MemoryBlock& feed, int runningVersion)
{
    FeedVerdict verdict;
    // Text that cannot be parsed gives null, and the untouched verdict already says failed.
    const auto xml = sxParseXml(feed.getData(), feed.getSize());
    if (xml == nullptr || !xml->hasTagName("rss"))
        return verdict;
    const auto localName = [](const juce::XmlElement& e) {
        // Drops a namespace prefix; a name without a colon comes back whole.
        return e.getTagName().fromLastOccurrenceOf(":", false, false);
    };
    for (auto* channel : xml->getChildWithTagNameIterator("channel"))
        for (auto* item : channel->getChildWithTagNameIterator("item"))
        {
            int version = -1;
            juce::String page;
            for (auto* child : item->getChildIterator())
            {
                if (localName(*child) == "version")
                    version = packVersion(child->getAllSubText());
                else if (child->hasTagName("link"))
                    page = child->getAllSubText().trim();
            }
            // An item lacking a readable version or a link is passed over without failing the
            // feed. Items may come in any order, and of two with the same version the first keeps
            // its link. With 1.8.14 (67598) and 1.9.0 (67840) listed, 67840 is kept.
            if (version >= 0 && page.isNotEmpty() && version > verdict.newestVersion)
            {
                verdict.newestVersion = version;
                verdict.downloadPage = page;
            }
        }
    if (verdict.newestVersion < 0)
        return verdict;
    // An equal version counts as up to date, and so does a running version newer than the whole
    // feed.
    verdict.kind = verdict.newestVersion > runningVersion ? FeedVerdict::Kind::newer : FeedVerdict::Kind::upToDate;
    return verdict;
}

std::unique_ptr<juce::Component> SxUpdateKit::makeDialogContent(FeedVerdict verdict)
{
    // Made before the lock is taken, as in kitShowDialog, because the constructor takes it too.
    auto dialog = std::make_unique<SxUpdateDialog>();
    int running;
    {
        std::lock_guard<std::mutex> guard(kit().lock);
        dialog->setProductName(kit().product);
        running = kit().runningVersion;
    }
    dialog->show(kitStateOf(verdict.kind), verdict.newestVersion, running, verdict.downloadPage);
    return dialog;
}
