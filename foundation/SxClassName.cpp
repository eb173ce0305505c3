/*
 * Joins the pieces between the matches: "class Foo<class Bar>" becomes "Foo<Bar>", and "subclass
 * Foo" becomes "subFoo".
 */
#include "foundation/SxClassName.h"

juce::String stripClassPrefix(const juce::String& name)
{
    static constexpr int prefixLength = 6; // "class "
    juce::String result;
    int from = 0;
    for (;;)
    {
        const int at = name.indexOfIgnoreCase(from, "class ");
        if (at < 0)
            break;
        result += name.substring(from, at);
        from = at + prefixLength;
    }
    return result + name.substring(from);
}
