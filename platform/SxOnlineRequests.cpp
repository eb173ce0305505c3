/*
 * Sends a sign-up and a crash report to the configured host and remembers which crash dumps were
 * already handled. Each request gets its address from SxOnlineAddress::makerUrl and goes out
 * through SxOnlineAddress::fetch, so a refused host ends it with false before anything is sent.
 * checkForCrashDumps ties the dump part together: it reads the recorded names, lets
 * collectNewCrashDumps extend them, offers the newest new dump through the caller's question,
 * sends it on a yes and then writes the names back.
 */
#include "platform/SxOnlineRequests.h"

#include "platform/SxOnlineAddress.h"
#include "platform/SxPlatformFolders.h"

juce::String SxOnlineRequests::signupUrl(const juce::String& hostAndPort, const juce::String& email,
                                         const juce::String& message)
{
    const juce::String base = SxOnlineAddress::makerUrl(hostAndPort, signupPath);
    if (base.isEmpty())
        return {};
    return base + "?email=" + SxOnlineAddress::encodeQueryText(email) + "&message="
           + SxOnlineAddress::encodeQueryText(message);
}

bool SxOnlineRequests::submitNewsletterSignup(const juce::String& hostAndPort, const juce::String& email,
                                              const juce::String& message)
{
    const juce::String url = signupUrl(hostAndPort, email, message);
    if (url.isEmpty())
        return false;
    // Sent as built: juce::URL would decode the query and encode it again its own way.
    return SxOnlineAddress::fetch(juce::URL::createWithoutParsing(url), hostAndPort, SxOnlineAddress::maxTextBytes).ok;
}

juce::String SxOnlineRequests::operatingSystemName()
{
    return "Linux";
}

juce::String SxOnlineRequests::systemInformation()
{
    juce::StringArray lines;
    // A fixed text, unlike the OS architecture below, which is asked of the system.
    lines.add("App Architecture : x64");
    lines.add("CPU Vendor : " + juce::SystemStats::getCpuVendor());
    lines.add("CPU Speed : " + juce::String(juce::SystemStats::getCpuSpeedInMegahertz()) + " mhz");
    lines.add("CPU Num of Cores/Threads : " + juce::String(juce::SystemStats::getNumCpus()));
    lines.add("Memory Size : " + juce::String(juce::SystemStats::getMemorySizeInMegabytes()) + " mbs");
    lines.add("OS Name : " + operatingSystemName());
    lines.add(juce::String("OS Architecture : ") + (juce::SystemStats::isOperatingSystem64Bit() ? "x64" : "x32"));
    // The number is the value of JUCE's OperatingSystemType enumeration, so it has to be read with
    // the JUCE headers at hand.
    lines.add("OS Type : " + juce::String((int) juce::SystemStats::getOperatingSystemType()));
    return lines.joinIntoString("\r\n");
}

bool SxOnlineRequests::sendCrashReport(const juce::String& hostAndPort, const juce::String& appName,
                                       const juce::File& dump)
{
    const juce::String base = SxOnlineAddress::makerUrl(hostAndPort, crashReportPath);
    if (base.isEmpty() || !dump.existsAsFile())
        return false;
    // Each of these calls returns a new URL, so the chain carries the fields along. They travel in
    // the body because fetch gets usePost true.
    const juce::URL url = juce::URL(base)
                              .withParameter("message", appName)
                              .withParameter("filename", dump.getFileName())
                              .withParameter("sysinfo", systemInformation())
                              .withFileToUpload("crashdump", dump, "text/plain");
    // curl writes the one Host header itself.
    return SxOnlineAddress::fetch(url, hostAndPort, SxOnlineAddress::maxTextBytes, true, "Connection: keep-alive\r\n").ok;
}

juce::File SxOnlineRequests::collectNewCrashDumps(const juce::File& folder, juce::String& seenNames)
{
    juce::File newest;
    if (!folder.isDirectory())
        return newest;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, true, "*", juce::File::findFiles))
    {
        const juce::File file = entry.getFile();
        if (seenNames.contains(file.getFileName()))
            continue;
        seenNames += file.getFileName();
        // With equal times the file listed later wins. Only names new to seenNames get this far,
        // so the result can be older than a dump already recorded.
        if (newest == juce::File() || file.getLastModificationTime() >= newest.getLastModificationTime())
            newest = file;
    }
    return newest;
}

bool SxOnlineRequests::checkForCrashDumps(const juce::String& hostAndPort, const juce::String& appName,
                                          const std::function<bool()>& askToSend)
{
    // The store in the settings files' XML form, read and written at once.
    const juce::File storeFile = SxPlatformFolders::getCommonFolder().getChildFile("Crashes.plist");
    auto store = juce::parseXML(storeFile);
    // A store that is missing, unreadable or has another root is replaced by an empty one, and the
    // recorded names start from nothing.
    if (store == nullptr || !store->hasTagName("PROPERTIES"))
        store = std::make_unique<juce::XmlElement>("PROPERTIES");
    juce::XmlElement* entry = nullptr;
    for (auto* value : store->getChildWithTagNameIterator("VALUE"))
        if (value->getStringAttribute("name") == "crashDumpNames")
            entry = value;
    if (entry == nullptr)
    {
        entry = store->createNewChildElement("VALUE");
        entry->setAttribute("name", "crashDumpNames");
    }

    // A working copy: collectNewCrashDumps appends to it, and the entry itself changes only at
    // setAttribute below.
    juce::String names = entry->getStringAttribute("val");
    const juce::File newest = collectNewCrashDumps(SxPlatformFolders::getCrashReportFolder(), names);
    bool sent = false;
    // Without an askToSend function nothing is sent, though the dumps are still recorded. Older
    // new dumps are recorded along with the newest and are not offered later.
    if (newest != juce::File() && askToSend && askToSend())
        sent = sendCrashReport(hostAndPort, appName, newest);
    // Saved after the request: if the program ends while sending, the names are not written and
    // the dumps count as new at the next check.
    entry->setAttribute("val", names);
    store->writeTo(storeFile);
    return sent;
}
