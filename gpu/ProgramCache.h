#pragma once

#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

class GLProgram;

// The process-wide cache of compiled programs (getProgramCache()), so that a
// filter class compiles its texts once per run instead of once per tile.
// Entries are kept in the order they were added; each holds a program, the
// name it is cached under and the texts it was built from.
//
// Programs are shared: a filter holds the program it uses for as long as it
// lives, so an entry that is removed or replaced never deletes a program that
// a live filter still draws with; the program goes when its last holder does.
// Used only under the GPU render lock with the context current.
class ProgramCache
{
public:
    ProgramCache() = default;
    ~ProgramCache();

    // The first entry of that name, or null.
    std::shared_ptr<GLProgram> find(const juce::String& name) const;
    // The entry of that name built from exactly these texts, or null.
    std::shared_ptr<GLProgram> find(const juce::String& name, const juce::String& vertexText,
                                    const juce::String& fragmentText) const;
    // The fragment text of the first entry of that name, or "" when there is none.
    juce::String fragmentTextOf(const juce::String& name) const;

    // Removes every entry of that name, keeping the order of the others.
    void remove(const juce::String& name);
    // Removes every entry holding that program.
    void removeProgram(const std::shared_ptr<GLProgram>& program);
    // Appends an entry, replacing one with the same name and the same texts.
    void add(std::shared_ptr<GLProgram> program, const juce::String& name, const juce::String& vertexText,
             const juce::String& fragmentText);

    int size() const noexcept { return static_cast<int>(entries.size()); }

    // Drops every entry (programs no filter holds are deleted: context current).
    void clear();
    // Drops every entry without GL calls, for a shut-down without a context.
    void abandonAll();

private:
    struct Entry
    {
        juce::String name;
        std::shared_ptr<GLProgram> program;
        juce::String vertexText;
        juce::String fragmentText;
    };
    std::vector<Entry> entries;
};
