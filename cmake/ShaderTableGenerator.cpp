// Build tool: turns the readable GLSL files under resources/shaders into a C++
// table of texts. Each file starts with one directive line:
//
//   //! <stage> [preamble names] [scrambled] [with=<vertex text name>] [tokens=<NAME>,...]
//
// stage is vertex, fragment or preamble; preamble names are sepia, contrast,
// swizzle, colourSpace and alpha (put in front in that order, after the
// default precision that every fragment text gets); "scrambled" stores the
// body scrambled with the GPU key; "with=" names the vertex text a fragment
// text is built with; "tokens=" names the tokens the set-up code replaces
// with numbers before compiling (the table lists them, so that a test can
// compile the text with numbers of its own in their place).
// The text's name is the file name without its extension.
//
// A line of the form
//
//   #include "pieces/name.glsl"
//
// is replaced by the lines of that file, named relative to the folder of the
// file the line is in (GLSL ES 2.0 has no includes of its own). Pieces are
// plain runs of GLSL without a directive and may include other pieces; they are
// not put into the table themselves.
//
// A scrambled text must come back unchanged from unscrambling: the tool
// refuses a text in which a character equals the key character at its
// position (that character would be lost) and says where it is.
//
// Usage: ShaderTableGenerator <out.h> <out.cpp> <table name> [--use <file>] <file>...
// Files after --use provide preambles only and are not put into the table.

#include "foundation/SxBase64.h"
#include "gpu/GPUShaderKey.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Where a line of a text's body was written: its file and line number.
struct SourceLine
{
    std::string path;
    int number = 0;
};

struct Text
{
    std::string path;
    std::string name;
    std::string stage;
    std::vector<std::string> preambles;
    bool scrambled = false;
    std::string pairedVertex;
    std::vector<std::string> tokens;
    std::string body;
    std::vector<SourceLine> lineOrigins; // one a line of the body
    bool emit = true;
};

const std::vector<std::string> preambleOrder{"sepia", "contrast", "swizzle", "colourSpace", "alpha"};

[[noreturn]] void fail(const std::string& message)
{
    std::cerr << "ShaderTableGenerator: " << message << "\n";
    std::exit(1);
}

bool isIdentifier(const std::string& s)
{
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// `from` says where the file was asked for, if anywhere.
std::string readFile(const std::string& path, const std::string& from = {})
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail(from + "cannot read " + path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// "file:line:column" of a character of the body, for messages.
std::string placeIn(const Text& t, std::size_t lineIndex, int column)
{
    const SourceLine& origin = t.lineOrigins[lineIndex];
    return origin.path + ":" + std::to_string(origin.number) + ":" + std::to_string(column);
}

// Appends the lines of `content` (whose first line is line `number` of `path`)
// to the body, each include line replaced by the lines of its piece.
// `including` holds the files being read, to refuse a piece that includes itself.
void appendLines(Text& t, const std::string& path, const std::string& content, int number,
                 std::vector<std::string>& including)
{
    std::istringstream lines(content);
    for (std::string line; std::getline(lines, line); ++number)
    {
        if (line.rfind("#include", 0) != 0)
        {
            t.body += line + "\n";
            t.lineOrigins.push_back({path, number});
            continue;
        }
        const std::string where = path + ":" + std::to_string(number) + ": ";
        std::istringstream words(line.substr(8));
        std::string quoted, rest;
        words >> quoted >> rest;
        if (quoted.size() < 3 || quoted.front() != '"' || quoted.back() != '"' || !rest.empty())
            fail(where + "an include line reads #include \"file.glsl\"");
        const auto slash = path.find_last_of('/');
        const std::string piece = path.substr(0, slash == std::string::npos ? 0 : slash + 1)
                                  + quoted.substr(1, quoted.size() - 2);
        if (std::find(including.begin(), including.end(), piece) != including.end())
            fail(where + piece + " includes itself");
        including.push_back(piece);
        appendLines(t, piece, readFile(piece, where), 1, including);
        including.pop_back();
    }
}

Text readText(const std::string& path, bool emit)
{
    const std::string content = readFile(path);

    Text t;
    t.path = path;
    t.emit = emit;
    const auto slash = path.find_last_of('/');
    const std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
    t.name = file.substr(0, file.find('.'));
    if (!isIdentifier(t.name))
        fail(path + ": the file name must be a C++ identifier followed by .glsl");

    const auto lineEnd = content.find('\n');
    const std::string directive = content.substr(0, lineEnd);
    if (directive.rfind("//!", 0) != 0)
        fail(path + ":1: the first line must be the directive \"//! <stage> ...\"");
    std::istringstream words(directive.substr(3));
    std::string word;
    while (words >> word)
    {
        if (t.stage.empty())
            t.stage = word;
        else if (word == "scrambled")
            t.scrambled = true;
        else if (word.rfind("with=", 0) == 0)
            t.pairedVertex = word.substr(5);
        else if (word.rfind("tokens=", 0) == 0)
        {
            std::istringstream names(word.substr(7));
            for (std::string token; std::getline(names, token, ',');)
            {
                if (!isIdentifier(token))
                    fail(path + ":1: \"" + token + "\" in tokens= is not a name");
                t.tokens.push_back(token);
            }
        }
        else if (std::find(preambleOrder.begin(), preambleOrder.end(), word) != preambleOrder.end())
            t.preambles.push_back(word);
        else
            fail(path + ":1: unknown word \"" + word + "\" in the directive");
    }
    if (t.stage != "vertex" && t.stage != "fragment" && t.stage != "preamble")
        fail(path + ":1: the stage must be vertex, fragment or preamble");
    if (t.stage != "fragment" && (!t.preambles.empty() || !t.pairedVertex.empty()))
        fail(path + ":1: only fragment texts take preambles and a vertex text");
    if (t.stage == "fragment" && t.pairedVertex.empty())
        fail(path + ":1: a fragment text names its vertex text with with=<name>");
    std::sort(t.preambles.begin(), t.preambles.end(), [](const std::string& a, const std::string& b) {
        return std::find(preambleOrder.begin(), preambleOrder.end(), a) < std::find(preambleOrder.begin(), preambleOrder.end(), b);
    });

    if (lineEnd != std::string::npos)
    {
        std::vector<std::string> including{path};
        appendLines(t, path, content.substr(lineEnd + 1), 2, including);
    }
    while (!t.body.empty() && std::isspace(static_cast<unsigned char>(t.body.back())))
        t.body.pop_back();
    if (t.body.empty())
        fail(path + ": the text is empty");
    for (const auto& token : t.tokens)
        if (t.body.find(token) == std::string::npos)
            fail(path + ": the token " + token + " named in the directive is not in the text");

    std::size_t line = 0;
    int column = 1;
    for (const char c : t.body)
    {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 128 || (u < 32 && c != '\n' && c != '\t'))
            fail(placeIn(t, line, column) + ": only ASCII text is allowed");
        if (c == '\n')
        {
            ++line;
            column = 1;
        }
        else
            ++column;
    }
    return t;
}

// Stops the build when the scrambled form would not give the body back.
void checkScrambledRoundTrip(const Text& t, const std::string& scrambled)
{
    const std::string key = shaderTextKey;
    std::vector<std::string> problems;
    std::size_t line = 0;
    int column = 1;
    for (std::size_t i = 0; i < t.body.size(); ++i)
    {
        if (t.body[i] == key[i % key.size()])
            problems.push_back(placeIn(t, line, column) + ": '"
                               + std::string(1, t.body[i])
                               + "' equals the key character at this position and would be lost; "
                                 "add or remove a space before it");
        if (t.body[i] == '\n')
        {
            ++line;
            column = 1;
        }
        else
            ++column;
    }
    if (!problems.empty())
    {
        for (const auto& p : problems)
            std::cerr << p << "\n";
        fail(t.path + ": the scrambled text does not unscramble to its source");
    }
    if (unscrambleBytes(key, scrambled) != t.body)
        fail(t.path + ": the scrambled text does not unscramble to its source");
}

std::string literal(const std::string& text)
{
    std::string out = "\n    \"";
    for (const char c : text)
    {
        if (c == '\\' || c == '"')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n\"\n    \"";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out + "\"";
}

std::string joinLines(const std::vector<std::string>& parts)
{
    std::string out;
    for (const auto& p : parts)
        out += p + "\n";
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        fail("usage: ShaderTableGenerator <out.h> <out.cpp> <table name> [--use <file>] <file>...");
    const std::string headerPath = argv[1], sourcePath = argv[2], tableName = argv[3];
    if (!isIdentifier(tableName))
        fail("the table name must be a C++ identifier");

    std::vector<Text> texts;
    for (int i = 4; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--use" && i + 1 < argc)
            texts.push_back(readText(argv[++i], false));
        else
            texts.push_back(readText(arg, true));
    }

    std::map<std::string, const Text*> preambles;
    for (const auto& t : texts)
        if (t.stage == "preamble")
            preambles[t.name] = &t;
    auto preambleBody = [&](const std::string& shortName) -> const std::string& {
        const auto it = preambles.find(shortName + "PreambleText");
        if (it == preambles.end())
            fail("no preamble text named " + shortName + "PreambleText was given");
        return it->second->body;
    };

    startBase64Alphabet();
    std::ostringstream header, source;
    header << "// Generated by ShaderTableGenerator from resources/shaders; do not edit.\n#pragma once\n\n"
              "#include \"gpu/GPUShaderText.h\"\n\n";
    source << "// Generated by ShaderTableGenerator from resources/shaders; do not edit.\n#include \""
           << headerPath.substr(headerPath.find_last_of('/') + 1) << "\"\n\n";

    std::ostringstream table;
    int count = 0;
    for (const auto& t : texts)
    {
        if (!t.emit)
            continue;
        std::vector<std::string> front;
        if (t.stage == "fragment")
        {
            front.push_back(preambleBody("precision"));
            for (const auto& p : t.preambles)
                front.push_back(preambleBody(p));
        }

        const std::string stage = t.stage == "vertex" ? "ShaderStage::vertex"
                                  : t.stage == "fragment" ? "ShaderStage::fragment"
                                                          : "ShaderStage::preamble";
        const std::string paired = t.pairedVertex.empty() ? "nullptr" : "\"" + t.pairedVertex + "\"";
        std::string tokenList;
        for (const auto& token : t.tokens)
            tokenList += (tokenList.empty() ? "" : " ") + token;
        const std::string tokens = tokenList.empty() ? "nullptr" : "\"" + tokenList + "\"";
        if (t.scrambled)
        {
            const std::string scrambled = scrambleBytes(shaderTextKey, t.body);
            checkScrambledRoundTrip(t, scrambled);
            header << "extern const ScrambledShaderText " << t.name << ";\n";
            source << "const ScrambledShaderText " << t.name << "{" << literal(scrambled) << "," << literal(joinLines(front))
                   << "};\n\n";
            table << "    {\"" << t.name << "\", " << stage << ", nullptr, &" << t.name << ", " << paired << ", " << tokens
                  << "},\n";
        }
        else
        {
            front.push_back(t.body);
            std::string full = joinLines(front);
            full.pop_back(); // no newline after the body
            header << "extern const char " << t.name << "[];\n";
            source << "const char " << t.name << "[] =" << literal(full) << ";\n\n";
            table << "    {\"" << t.name << "\", " << stage << ", " << t.name << ", nullptr, " << paired << ", " << tokens
                  << "},\n";
        }
        ++count;
    }
    stopBase64Alphabet();

    header << "\n// Every text of this table, in the order the build listed them.\nextern const ShaderTableEntry "
           << tableName << "[];\nextern const int " << tableName << "Count;\n";
    source << "const ShaderTableEntry " << tableName << "[] = {\n" << table.str() << "};\n\nconst int " << tableName
           << "Count = " << count << ";\n";

    // Rewrite only on change, so an unchanged table does not rebuild its users.
    auto writeIfChanged = [](const std::string& path, const std::string& content) {
        std::ifstream old(path, std::ios::binary);
        std::stringstream existing;
        existing << old.rdbuf();
        if (old && existing.str() == content)
            return;
        std::ofstream out(path, std::ios::binary);
        out << content;
        if (!out)
            fail("cannot write " + path);
    };
    writeIfChanged(headerPath, header.str());
    writeIfChanged(sourcePath, source.str());
    return 0;
}
