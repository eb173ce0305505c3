/*
 * Keeps compiled programs in a vector searched from the front, so a lookup by name alone gives the
 * oldest matching entry. Entries may share a name as long as their texts differ. Erasing goes
 * through remove_if, which keeps the order of the rest. Programs are held by shared pointers, so
 * dropping an entry deletes a program only when no one else holds it.
 */
#include "gpu/ProgramCache.h"

#include <algorithm>

#include "gpu/GLProgram.h"

ProgramCache::~ProgramCache()
{
    abandonAll();
}

std::shared_ptr<GLProgram> ProgramCache::find(const juce::String& name) const
{
    for (const auto& e : entries)
        if (e.name == name)
            return e.program;
    return nullptr;
}

std::shared_ptr<GLProgram> ProgramCache::find(const juce::String& name, const juce::String& vertexText,
                                              const juce::String& fragmentText) const
{
    for (const auto& e : entries)
        if (e.name == name && e.fragmentText == fragmentText && e.vertexText == vertexText)
            return e.program;
    return nullptr;
}

juce::String ProgramCache::fragmentTextOf(const juce::String& name) const
{
    for (const auto& e : entries)
        if (e.name == name)
            return e.fragmentText;
    return {};
}

void ProgramCache::remove(const juce::String& name)
{
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; }),
                  entries.end());
}

void ProgramCache::removeProgram(const std::shared_ptr<GLProgram>& program)
{
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.program == program; }),
        entries.end());
}

void ProgramCache::add(std::shared_ptr<GLProgram> program, const juce::String& name, const juce::String& vertexText,
                       const juce::String& fragmentText)
{
    // Adding the same texts again moves the entry to the end. With f1 and f2 stored under one
    // name, adding f1 again makes find by name return f2.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) {
                                     return e.name == name && e.vertexText == vertexText
                                            && e.fragmentText == fragmentText;
                                 }),
                  entries.end());
    entries.push_back({name, std::move(program), vertexText, fragmentText});
}

void ProgramCache::clear()
{
    entries.clear();
}

void ProgramCache::abandonAll()
{
    // A count of 1 means this entry is the sole holder; a program that a filter still shares is
    // not abandoned.
    for (auto& e : entries)
        if (e.program != nullptr && e.program.use_count() == 1)
            e.program->abandon();
    entries.clear();
}
