/*
 * Puts small fixture tables in place of the five built-in resource tables and runs each test
 * between a start-up and a shutdown of the process state. The sources are replaced before
 * start-up, so that whatever it reads comes from the fixtures, and are put back after shutdown.
 */
#pragma once

// The tests' own small resource tables (tests/foundation/fixtures/), built
// like the executable's, and a fixture that starts the process with them.
#include <gtest/gtest.h>

#include "SxFixtureFunStuffImages.h"
#include "SxFixtureInterfaceImages.h"
#include "SxFixtureNamedResources.h"
#include "SxFixturePresets.h"
#include "SxFixtureWizardPages.h"
#include "foundation/SxResourceTables.h"
#include "foundation/SxStartup.h"

// Gathers the count, names, file names and accessor function of one generated namespace; the
// argument is the namespace itself, not a string.
#define SX_FIXTURE_RESOURCES(ns)                                                                                       \
    SxGeneratedResources { ns::namedResourceListSize, ns::namedResourceList, ns::originalFilenames, &ns::getNamedResource }

inline void useFixtureResourceTables()
{
    setResourceTableSource(SxBuiltInTable::interfaceImages, SX_FIXTURE_RESOURCES(SxFixtureInterfaceImages));
    setResourceTableSource(SxBuiltInTable::wizardPages, SX_FIXTURE_RESOURCES(SxFixtureWizardPages));
    setResourceTableSource(SxBuiltInTable::funStuffImages, SX_FIXTURE_RESOURCES(SxFixtureFunStuffImages));
    setResourceTableSource(SxBuiltInTable::factoryPresets, SX_FIXTURE_RESOURCES(SxFixturePresets));
    setResourceTableSource(SxBuiltInTable::namedResources, SX_FIXTURE_RESOURCES(SxFixtureNamedResources));
}

// The byte size of a fixture file.
inline int fixtureFileSize(const char* relativePath)
{
    // A missing file has size 0 here, so a wrong path shows up as a size mismatch.
    const juce::File fixtures = juce::File(VELUMBRA_SOURCE_DIR).getChildFile("tests/foundation/fixtures");
    return static_cast<int>(fixtures.getChildFile(relativePath).getSize());
}

class SxStartedWithFixtures : public testing::Test
{
protected:
    void SetUp() override
    {
        useFixtureResourceTables();
        SxStartup::initialise();
    }
    void TearDown() override
    {
        SxStartup::shutdown();
        resetResourceTableSources();
    }
};
