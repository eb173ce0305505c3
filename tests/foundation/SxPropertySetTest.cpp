/*
 * Checks a property set in memory: the text its typed setters store, how values are found again by
 * key, and what happens to images and nested sets when sets are copied or assigned. Values are
 * kept as text, so many checks compare strings. Images are shared and reference counted, and the
 * tests follow the counts, whereas nested sets are copied. CountingSet records change
 * notifications. The final test changes one set in many ways and compares keyed lookups with the
 * stored pairs after every step.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

#include "foundation/SxPropertySet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/support/PropertySetPairs.h"
#include "tests/support/ImageComparison.h"

namespace
{
// Counts the framework's change notifications.
class CountingSet : public SxPropertySet
{
public:
    using SxPropertySet::operator=;
    void propertyChanged() override { ++changes; }
    int changes = 0;
};
} // namespace

TEST(SxPropertySet, FloatTextHasSixSignificantDigitsAndAPoint)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // Exponent form starts below 0.0001 and from a million up, so 0.0001 and 100000 are written
    // out while 0.00001 becomes 1e-05. Digits past the sixth are rounded: 123456.7 gives 123457.
    const Case cases[] = {
        {0.5f, "0.5"},          {1.0f, "1"},       {0.1f, "0.1"},         {1234567.0f, "1.23457e+06"},
        {0.00001f, "1e-05"},    {0.0001f, "0.0001"}, {-3.25f, "-3.25"},   {100000.0f, "100000"},
        {123456.7f, "123457"},  {0.0f, "0"},       {640.0f, "640"},       {2.0f / 3.0f, "0.666667"},
        {1.0e10f, "1e+10"},     {-0.000123f, "-0.000123"},
    };

    SxPropertySet set;
    for (const auto& c : cases)
    {
        set.setFloatValue("f", c.value);
        EXPECT_EQ(set.getValue("f"), juce::String(c.text)) << "value " << c.value;
    }

    // The separator is a point whatever the process locale says.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, since the next setlocale call may overwrite the text the pointer refers to.
    const std::string saved = previous != nullptr ? previous : "C";
    // Returns null where this locale is not installed, and the check is then skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr)
    {
        set.setFloatValue("f", 0.5f);
        EXPECT_EQ(set.getValue("f"), "0.5");
    }
    // The locale belongs to the whole process, so later tests would run with a decimal comma if it
    // were not put back.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(SxPropertySet, TypedSettersStoreTextAndNotifyOnlyOnChange)
{
    CountingSet set;
    set.setIntValue("i", -3);
    set.setBoolValue("t", true);
    set.setBoolValue("f", false);
    set.setStringValue("s", "text");
    EXPECT_EQ(set.getValue("i"), "-3");
    EXPECT_EQ(set.getValue("t"), "1");
    EXPECT_EQ(set.getValue("f"), "0");
    EXPECT_EQ(set.getIntValue("i"), -3);
    EXPECT_TRUE(set.getBoolValue("t"));
    // Four new keys, one notification for each.
    EXPECT_EQ(set.changes, 4);

    set.setFloatValue("x", 0.25f);
    set.setFloatValue("x", 0.25f); // same text: no second notification
    EXPECT_EQ(set.changes, 5);
    EXPECT_DOUBLE_EQ(set.getDoubleValue("x"), 0.25);

    set.setIntValue("i", 7); // replaces in place
    // Still at index 0: a new value does not move the key to the end.
    EXPECT_EQ(set.getAllProperties().getAllKeys().indexOf("i"), 0);
    EXPECT_EQ(set.getValue("i"), "7");

    set.setStringValue("I", "other"); // keys respect case
    EXPECT_EQ(set.getValue("i"), "7");
    EXPECT_EQ(set.getValue("missing", "default"), "default");
}

TEST(SxPropertySet, DoubleValuesReadTheNumberTheTextStartsWith)
{
    // Leading spaces and a sign are accepted, and reading stops at the first character that does
    // not fit, so "7px" is 7. The exponent 2516644959 is above 2147483647 and does not fit a
    // 32-bit int; such texts must still end in infinity, or in zero when the exponent is negative.
    const struct
    {
        const char* text;
        double expected;
    } cases[] = {
        {"0.25", 0.25},
        {"  -1.5e2", -150.0},
        {"+3", 3.0},
        {"7px", 7.0},
        {"text", 0.0},
        {"", 0.0},
        // An exponent of many digits, as a damaged stroke list held.
        {"00000000000000000000000000000200000e00002516644959", HUGE_VAL},
        {"1e-2516644959", 0.0},
        {"1e400", HUGE_VAL},
    };
    for (const auto& c : cases)
    {
        SxPropertySet set;
        set.setStringValue("v", c.text);
        // The default of 9 must not appear here: it is for a missing key, and a key whose text
        // holds no number gives 0.
        EXPECT_DOUBLE_EQ(set.getDoubleValue("v", 9.0), c.expected) << c.text;
    }
}

TEST(SxPropertySet, ColourUsesFourChannelKeys)
{
    SxPropertySet set;
    // Alpha comes first in the arguments, so 200 ends up under paint.a, the last of the four keys.
    const auto colour = SxRgbaPixel::fromArgb(200, 10, 20, 30);
    set.setColourValue("paint", colour);
    EXPECT_EQ(set.getValue("paint.r"), "10");
    EXPECT_EQ(set.getValue("paint.g"), "20");
    EXPECT_EQ(set.getValue("paint.b"), "30");
    EXPECT_EQ(set.getValue("paint.a"), "200");
    EXPECT_EQ(set.getAllProperties().getAllKeys().joinIntoString(","), "paint.r,paint.g,paint.b,paint.a");

    const auto fallback = SxRgbaPixel::fromArgb(1, 2, 3, 4);
    EXPECT_EQ(set.getColourValue("paint", fallback), colour);
    EXPECT_EQ(set.getColourValue("other", fallback), fallback);

    // 0x1ff & 0xff is 0xff. The other three channels have no key and come from the fallback, whose
    // green is 3.
    set.setIntValue("cut.r", 0x1ff); // only the low byte counts
    EXPECT_EQ(set.getColourValue("cut", fallback).red, 0xff);
    EXPECT_EQ(set.getColourValue("cut", fallback).green, 3);
}

TEST(SxPropertySet, ImageListsHoldOneReferenceEach)
{
    // A new image starts with one reference, owned by this test and given back at the end. A set
    // that lists the image adds one more.
    auto* first = new SxImageRgbaBytes(2, 2);
    auto* second = new SxImageRgbaBytes(1, 1);
    auto* mask = new SxImageAlphaByte(2, 2);
    {
        SxPropertySet set;
        set.addImage(first, "p");
        set.addImage(second, "p"); // path taken: nothing happens
        set.addAlphaImage(mask, "m");
        EXPECT_EQ(first->getReferenceCount(), 2);
        // Still 1: the refused image must not be retained.
        EXPECT_EQ(second->getReferenceCount(), 1);
        EXPECT_EQ(mask->getReferenceCount(), 2);
        EXPECT_EQ(set.getNumImages(), 1);
        EXPECT_TRUE(sharePixels(set.getImage("p"), first));
        // Image paths respect case, as keys do.
        EXPECT_EQ(set.getImage("P"), nullptr);
        EXPECT_TRUE(sharePixels(set.getAlphaImage("m"), mask));
        EXPECT_EQ(set.getAlphaImage("x"), nullptr);

        {
            SxPropertySet copy(set);
            // One reference each for the test, the set and the copy; the copy gives its own back
            // when the block ends.
            EXPECT_EQ(first->getReferenceCount(), 3);
            EXPECT_EQ(mask->getReferenceCount(), 3);
            EXPECT_TRUE(sharePixels(copy.getImage("p"), first)); // shared, not duplicated
        }
        EXPECT_EQ(first->getReferenceCount(), 2);

        set.removeImage(second); // not listed: ignored
        set.addImage(second, "q");
        set.removeImage(first);
        EXPECT_EQ(first->getReferenceCount(), 1);
        EXPECT_EQ(set.getNumImages(), 1);
        // With the first image gone, the remaining one moves up to position 0.
        EXPECT_EQ(set.getImagePathAt(0), "q");
    }
    // The set has been destroyed by now and its references with it, which leaves the test's own.
    EXPECT_EQ(second->getReferenceCount(), 1);
    EXPECT_EQ(mask->getReferenceCount(), 1);
    first->release();
    second->release();
    mask->release();
}

TEST(SxPropertySet, NestedSetsAreCopies)
{
    SxPropertySet inner;
    inner.setIntValue("depth", 1);

    SxPropertySet outer;
    outer.addPropertySet(inner, "child");
    SxPropertySet other;
    other.setIntValue("depth", 2);
    outer.addPropertySet(other, "child"); // name taken: nothing happens
    // Changed after it was added, so a set that kept a reference to inner would show 5 below.
    inner.setIntValue("depth", 5);

    EXPECT_EQ(outer.getNumPropertySets(), 1);
    EXPECT_EQ(outer.getPropertySet("child").getIntValue("depth"), 1);
    EXPECT_EQ(outer.getPropertySet("missing").getAllProperties().size(), 0);
}

TEST(SxPropertySet, AssignmentCopiesBeforeReleasing)
{
    auto* image = new SxImageRgbaBytes(1, 1);

    // Self-assignment changes nothing and does not notify.
    CountingSet set;
    set.setIntValue("a", 1);
    set.addImage(image, "p");
    const int changes = set.changes;
    // The cast selects the base class assignment and passes the set to itself. If the old lists
    // were released before copying, the pair and the image would be lost.
    set = static_cast<const SxPropertySet&>(set);
    EXPECT_EQ(set.changes, changes);
    EXPECT_TRUE(sharePixels(set.getImage("p"), image));
    EXPECT_EQ(image->getReferenceCount(), 2);

    // Assigning a nested set to its parent reads the nested set before the
    // parent's lists are released.
    SxPropertySet child;
    child.setStringValue("name", "child");
    child.addImage(image, "c");
    set.addPropertySet(child, "kid");
    child = SxPropertySet();
    // One reference is the test's, one belongs to the set's "p" and one to the nested copy's "c".
    // Clearing child gave up the fourth.
    EXPECT_EQ(image->getReferenceCount(), 3);

    set.setStringValue("grand", "x");
    CountingSet parent;
    parent.addPropertySet(set, "nested");
    // Adding the nested set may have notified, so the count restarts to cover the assignment
    // alone.
    parent.changes = 0;
    parent = parent.getPropertySet("nested"); // the parent becomes its former child
    // One notification for the whole assignment, although more than one pair changed.
    EXPECT_EQ(parent.changes, 1);
    EXPECT_EQ(parent.getValue("grand"), "x");
    EXPECT_TRUE(sharePixels(parent.getImage("p"), image));
    EXPECT_EQ(parent.getPropertySet("kid").getValue("name"), "child");

    set = SxPropertySet();
    EXPECT_EQ(set.getNumImages(), 0);
    EXPECT_EQ(set.getAllProperties().size(), 0);

    // Gives up the test's reference while parent still holds the image; the last ones go when
    // parent is destroyed.
    image->release();
}

TEST(SxPropertySet, NestedSetValueTravelsAsXmlText)
{
    SxPropertySet record;
    record.setFloatValue("x", 1.5f);
    record.setStringValue("label", "a < b & \"c\"");

    SxPropertySet owner;
    // The record is stored as an ordinary string value under one key, not in the list of nested
    // sets.
    ASSERT_TRUE(owner.setPropertySetValue("placement", record));
    const auto text = owner.getValue("placement");
    EXPECT_FALSE(text.containsChar('\n'));
    EXPECT_TRUE(text.contains("<plist>"));

    const auto back = owner.getPropertySetValue("placement");
    EXPECT_EQ(back.getValue("x"), "1.5");
    // The angle bracket, ampersand and quotes have to be escaped on the way out and restored on
    // the way back.
    EXPECT_EQ(back.getValue("label"), "a < b & \"c\"");

    owner.setStringValue("broken", "not xml <");
    // Text that does not parse gives an empty set, the same as a missing key.
    EXPECT_EQ(owner.getPropertySetValue("broken").getAllProperties().size(), 0);
    EXPECT_EQ(owner.getPropertySetValue("missing").getAllProperties().size(), 0);
}

// Keys are found through a hash; every way of changing the pairs (the typed
// setters, the framework's own calls through the base class, writable access
// to the pairs, copies) must leave the keyed calls agreeing with the pairs.
TEST(SxPropertySet, KeyedCallsAgreeWithThePairsAfterEveryKindOfChange)
{
    SxPropertySet set;
    // The framework's setValue and removeValue are not virtual, so calls through this reference
    // bypass the setters of SxPropertySet.
    juce::PropertySet& base = set;
    struct Step
    {
        const char* what;
        std::function<void()> change;
        const char* pairs;
    };
    // The steps build on one another and cannot be reordered: the pairs given are the state after
    // all steps so far. For example, c=3;d=4 gains e and loses c, which leaves d=4;e=5.
    const Step steps[] = {
        {"typed setters", [&] { set.setStringValue("a", "1"); set.setIntValue("b", 2); set.setStringValue("c", "3"); },
         "a=1;b=2;c=3"},
        {"overwrite keeps the place", [&] { set.setStringValue("a", "x"); }, "a=x;b=2;c=3"},
        {"remove from the middle", [&] { set.removeValue("b"); }, "a=x;c=3"},
        {"framework setter", [&] { base.setValue("d", "4"); }, "a=x;c=3;d=4"},
        {"framework removal", [&] { base.removeValue("a"); }, "c=3;d=4"},
        {"writable pairs", [&] { set.getAllProperties().set("e", "5"); set.getAllProperties().remove("c"); },
         "d=4;e=5"},
        {"case matters", [&] { set.setStringValue("E", "6"); }, "d=4;e=5;E=6"},
        {"clear", [&] { set.clear(); set.setStringValue("f", "7"); }, "f=7"},
        {"assignment", [&] { SxPropertySet other; other.setStringValue("g", "8"); other.setStringValue("h", "9");
                             // The keyed read makes sure the source has already served a lookup
                             // when it is copied.
                             other.getValue("g"); set = other; }, "g=8;h=9"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(pairsOf(set), step.pairs);
        const auto& pairs = set.getPairs();
        for (int i = 0; i < pairs.size(); ++i)
        {
            EXPECT_TRUE(set.containsKey(pairs.getAllKeys()[i]));
            EXPECT_EQ(set.getValue(pairs.getAllKeys()[i]), pairs.getAllValues()[i]);
        }
        // A removed key must not be found through a stale hash entry. "x" was never a key, just
        // the value of a for a while.
        for (const char* gone : {"a", "b", "c", "x"})
        {
            if (!pairs.containsKey(gone))
            {
                EXPECT_FALSE(set.containsKey(gone)) << gone;
            }
        }
        // The copy has to answer keyed calls by itself, with pairs in the same order.
        const SxPropertySet copy(set);
        EXPECT_EQ(pairsOf(copy), step.pairs);
        for (int i = 0; i < pairs.size(); ++i)
            EXPECT_EQ(copy.getValue(pairs.getAllKeys()[i]), pairs.getAllValues()[i]);
    }

    juce::PropertySet fallback(false);
    fallback.setValue("only", "there");
    set.setFallbackPropertySet(&fallback);
    EXPECT_EQ(set.getValue("only"), "there");
    // The set's own pairs come before the fallback, and the caller's default applies when neither
    // has the key.
    EXPECT_EQ(set.getValue("g"), "8");
    EXPECT_EQ(set.getIntValue("nothing", 5), 5);
    // The set keeps a bare pointer, and fallback, declared later, is destroyed first, so it is
    // detached here.
    set.setFallbackPropertySet(nullptr);
}
