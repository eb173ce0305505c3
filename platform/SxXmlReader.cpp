/*
 * Parses a whole XML text with expat and builds a JUCE element tree from its callbacks. Both forms
 * of sxParseXml go through parseBytes, which checks the size, replaces forbidden control
 * references and gives the parser a TreeBuilder as its user data. The builder keeps a stack of
 * open elements and gathers text until the next tag. The first problem it meets is kept and stops
 * the parser, and parseBytes then returns null with that reason.
 */
#include "platform/SxXmlReader.h"

#include <expat.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/SxTextBytes.h"

namespace
{
// Tab, line feed and carriage return are the codes below 0x20 that XML allows; 0 counts as bad.
bool isBadControlCode(long code) noexcept
{
    return code >= 0 && code < 0x20 && code != 0x09 && code != 0x0a && code != 0x0d;
}

// The framework writes control characters as "&#1;" and the like, which XML
// does not allow; texts it wrote must stay readable, so such references become
// U+FFFD before parsing. Returns false when the text holds none (out untouched).
bool replaceControlReferences(const char* data, std::size_t size, std::string& out)
{
    bool changed = false;
    std::size_t copied = 0;
    // The shortest reference, such as "&#1;", has four characters, so one cannot start any later.
    for (std::size_t i = 0; i + 3 < size; ++i)
    {
        if (data[i] != '&' || data[i + 1] != '#')
            continue;
        std::size_t j = i + 2;
        const bool hex = data[j] == 'x';
        if (hex)
            ++j;
        long code = 0;
        std::size_t digits = 0;
        // The limit on digits bounds the value of code. A longer reference does not end in ';'
        // here and is left for the parser to judge.
        for (; j < size && digits < 8; ++j, ++digits)
        {
            const char c = data[j];
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0)
                break;
            code = code * (hex ? 16 : 10) + d;
        }
        // In "a&#1;b" the reference starts at 1 and its ';' is at 4: "a" and the replacement are
        // written, copied becomes 5, and the last append adds "b". "&#10;" is a line feed and
        // stays.
        if (digits == 0 || j >= size || data[j] != ';' || !isBadControlCode(code))
            continue;
        if (!changed)
            out.reserve(size + 16);
        out.append(data + copied, i - copied);
        out += "&#xFFFD;";
        copied = j + 1;
        i = j;
        changed = true;
    }
    if (changed)
        out.append(data + copied, size - copied);
    return changed;
}

juce::String textOf(const XML_Char* text, std::size_t length)
{
    // The parser hands out well-formed UTF-8 only; checked all the same.
    return sxTextFromUtf8OrLatin1(text, length);
}

// Builds the tree during one XML_Parse call. The static functions have the plain signatures expat
// needs and find their object through the user data pointer.
class TreeBuilder
{
public:
    TreeBuilder(XML_Parser parser, const SxXmlLimits& limits) : parser(parser), limits(limits) {}

    static void XMLCALL start(void* self, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<TreeBuilder*>(self)->startElement(name, attributes);
    }

    static void XMLCALL end(void* self, const XML_Char*)
    {
        static_cast<TreeBuilder*>(self)->endElement();
    }

    // Expat may deliver one run of text in several pieces, so they are joined here and become a
    // node at the next tag.
    static void XMLCALL characters(void* self, const XML_Char* text, int length)
    {
        auto* builder = static_cast<TreeBuilder*>(self);
        if (length > 0 && builder->problem.isEmpty())
            builder->pendingText.append(text, (std::size_t) length);
    }

    static void XMLCALL entityDeclaration(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                          const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<TreeBuilder*>(self)->stop("it declares entities");
    }

    std::unique_ptr<juce::XmlElement> takeRoot() { return std::move(root); }
    const juce::String& getProblem() const { return problem; }

private:
    struct Level
    {
        // Not owned here: the element belongs to root or to the children of the level below it on
        // the stack.
        juce::XmlElement* element;
        std::vector<std::unique_ptr<juce::XmlElement>> children; // not yet attached, in order
    };

    // Keeps the first reason. Expat may still make a few calls after being stopped, which is why
    // the handlers test problem first.
    void stop(const juce::String& why)
    {
        if (problem.isEmpty())
            problem = why;
        XML_StopParser(parser, XML_FALSE);
    }

    void flushText()
    {
        if (pendingText.empty())
            return;
        const bool onlySpace = pendingText.find_first_not_of(" \t\r\n") == std::string::npos;
        if (!onlySpace && !levels.empty())
        {
            // A text node is an element of the tree as well, so it counts towards the limit.
            if (!countElement())
                return;
            levels.back().children.push_back(
                std::unique_ptr<juce::XmlElement>(juce::XmlElement::createTextElement(
                    textOf(pendingText.data(), pendingText.size()))));
        }
        pendingText.clear();
    }

    bool countElement()
    {
        if (++elementCount > limits.maxElements)
        {
            stop("it holds more than " + juce::String((juce::int64) limits.maxElements) + " elements");
            return false;
        }
        return true;
    }

    void startElement(const XML_Char* name, const XML_Char** attributes)
    {
        if (problem.isNotEmpty())
            return;
        // Text gathered so far stands before this element and must join its parent's children
        // first to keep the order.
        flushText();
        // Counts the elements already open: with a limit of 256, the 257th level is refused.
        if ((int) levels.size() >= limits.maxDepth)
            return stop("it nests deeper than " + juce::String(limits.maxDepth) + " elements");
        if (!countElement())
            return;

        auto element = std::make_unique<juce::XmlElement>(textOf(name, std::strlen(name)));
        // Expat passes names and values in turn, ended by a null.
        for (int i = 0; attributes[i] != nullptr && attributes[i + 1] != nullptr; i += 2)
            element->setAttribute(juce::Identifier(textOf(attributes[i], std::strlen(attributes[i]))),
                                  textOf(attributes[i + 1], std::strlen(attributes[i + 1])));

        // Taken before the move, which empties element.
        juce::XmlElement* raw = element.get();
        if (levels.empty())
            root = std::move(element);
        else
            levels.back().children.push_back(std::move(element));
        levels.push_back({raw, {}});
    }

    void endElement()
    {
        if (problem.isNotEmpty() || levels.empty())
            return;
        flushText();
        Level& level = levels.back();
        // Prepending in reverse keeps the order and costs nothing per child
        // (appending walks the whole list of children).
        for (auto it = level.children.rbegin(); it != level.children.rend(); ++it)
            level.element->prependChildElement(it->release());
        levels.pop_back();
    }

    XML_Parser parser;
    // A reference, so the limits must outlive the builder.
    const SxXmlLimits& limits;
    std::unique_ptr<juce::XmlElement> root;
    std::vector<Level> levels;
    std::string pendingText;
    std::size_t elementCount = 0;
    juce::String problem;
};

std::unique_ptr<juce::XmlElement> parseBytes(const char* data, std::size_t size, const char* encoding,
                                             juce::String* error, const SxXmlLimits& limits)
{
    const auto fail = [error](const juce::String& why) -> std::unique_ptr<juce::XmlElement> {
        if (error != nullptr)
            *error = "The XML text cannot be read: " + why + ".";
        return nullptr;
    };

    if (size == 0)
        return fail("it is empty");
    if (size > limits.maxBytes)
        return fail("it is larger than " + juce::String((juce::int64) limits.maxBytes) + " bytes");

    // Holds the changed text that data then points into, so it must live until parsing is over.
    std::string replaced;
    if (replaceControlReferences(data, size, replaced))
    {
        data = replaced.data();
        size = replaced.size();
    }

    const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate(encoding), &XML_ParserFree);
    if (parser == nullptr)
        return fail("the parser cannot be made");

    TreeBuilder builder(parser.get(), limits);
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), &TreeBuilder::start, &TreeBuilder::end);
    XML_SetCharacterDataHandler(parser.get(), &TreeBuilder::characters);
    XML_SetEntityDeclHandler(parser.get(), &TreeBuilder::entityDeclaration);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    // The default byte limit, 536,870,912, fits the int that expat takes.
    const auto status = XML_Parse(parser.get(), data, (int) size, XML_TRUE);
    // Asked before status: a parse the builder stopped also reports an error, but one that merely
    // says it was aborted.
    if (builder.getProblem().isNotEmpty())
        return fail(builder.getProblem());
    if (status != XML_STATUS_OK)
        return fail(juce::String(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line "
                    + juce::String((juce::int64) XML_GetCurrentLineNumber(parser.get())));

    auto root = builder.takeRoot();
    if (root == nullptr)
        return fail("it holds no element");
    if (error != nullptr)
        error->clear();
    return root;
}
} // namespace

std::unique_ptr<juce::XmlElement> sxParseXml(const void* data, std::size_t size, juce::String* error,
                                             const SxXmlLimits& limits)
{
    // With a null encoding expat goes by the text's byte order mark or its XML declaration.
    return parseBytes(static_cast<const char*>(data), size, nullptr, error, limits);
}

std::unique_ptr<juce::XmlElement> sxParseXml(const juce::String& text, juce::String* error, const SxXmlLimits& limits)
{
    // The bytes are UTF-8 whatever the declaration inside the text says, so the encoding is
    // forced.
    return parseBytes(text.toRawUTF8(), text.getNumBytesAsUTF8(), "UTF-8", error, limits);
}
