#pragma once

// What the slider-row tests share: rows placed in a 300-pixel column of the
// fake host's effect panel, their children found by name, and a table of
// expected places checked in one go.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxToolkitClock.h"

struct RowColumnFixture : testing::Test
{
    RowColumnFixture()
    {
        SxToolkitClock::set(10000);
        host.useScratchSettings();
        column.setBounds(0, 0, 300, 400);
        host.panelArea.addAndMakeVisible(column);
    }
    // Adds the row to the column; the fixture keeps it.
    template <typename Row>
    Row& add(std::unique_ptr<Row> row)
    {
        column.addAndMakeVisible(*row);
        auto& added = *row;
        rows.push_back(std::move(row));
        return added;
    }

    FakeToolkitHost host;
    juce::Component column;
    std::vector<std::unique_ptr<juce::Component>> rows;
};

// The row's direct child of that name, or null.
inline juce::Component* rowChild(juce::Component& row, const juce::String& name)
{
    for (auto* c : row.getChildren())
        if (c->getName() == name)
            return c;
    return nullptr;
}

struct PlaceCase
{
    const char* what;
    juce::Component* component;
    juce::Rectangle<int> expected;
};

inline void expectPlaces(std::initializer_list<PlaceCase> cases)
{
    for (const auto& c : cases)
    {
        ASSERT_NE(c.component, nullptr) << c.what;
        EXPECT_EQ(c.component->getBounds(), c.expected) << c.what;
    }
}
