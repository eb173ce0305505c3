/*
 * Exercises a picture store kept in SQLite files: values go in under a key in a named table, are
 * scrambled on disk and come back as bytes or decoded pictures. Tests use the store's functions
 * for the normal path and a separate raw connection to see the stored bytes, plant tables or hold
 * a lock. The fixture captures log lines, and takeLog empties them, so a test can tie each failure
 * to its own line. Failures are expected to give an empty result and a log line, while a missing
 * key gives an empty result and no line.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "foundation/SxAppServices.h"
#include "foundation/SxSmartPtr.h"
#include "foundation/SxXorScramble.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPngEncoder.h"
#include "widgets/SxPreviewImageStore.h"
#include "tests/support/CapturingLogger.h"

namespace
{
// A raw connection to a store file, to look at or hold what the store wrote.
class RawDatabase
{
public:
    explicit RawDatabase(const juce::String& databaseName)
    {
        // sqlite3_open creates the database if the file is not there, which lets a test plant its
        // own tables before the store is used. It expects the path as UTF-8.
        sqlite3_open(getPreviewStorePath(databaseName).getFullPathName().toRawUTF8(), &db);
    }
    ~RawDatabase() { sqlite3_close(db); }

    bool exec(const juce::String& sql) { return sqlite3_exec(db, sql.toRawUTF8(), nullptr, nullptr, nullptr) == SQLITE_OK; }

    // The stored bytes under key in table (no unscrambling).
    juce::MemoryBlock storedValue(const juce::String& table, const juce::String& key)
    {
        juce::MemoryBlock out;
        sqlite3_stmt* statement = nullptr;
        // A double quote inside a quoted SQL identifier is written twice, so a table name
        // containing quotes still reads as one name. The key is bound as a parameter and needs no
        // such treatment.
        const juce::String sql = "SELECT value FROM \"" + table.replace("\"", "\"\"") + "\" WHERE key = ?1";
        sqlite3_prepare_v2(db, sql.toRawUTF8(), -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.toRawUTF8(), -1, SQLITE_TRANSIENT);
        // The blob pointer belongs to the statement, so the bytes are copied before
        // sqlite3_finalize. With no matching row the result stays empty.
        if (sqlite3_step(statement) == SQLITE_ROW)
            out.append(sqlite3_column_blob(statement, 0), (size_t)sqlite3_column_bytes(statement, 0));
        sqlite3_finalize(statement);
        return out;
    }

    // Gives -1 when the query cannot be prepared, such as for a table that does not exist, so 0
    // means a table that is there but empty. The name goes in as it stands, so a caller has to
    // double any quotes itself.
    int rowCount(const juce::String& table)
    {
        sqlite3_stmt* statement = nullptr;
        int count = -1;
        const juce::String sql = "SELECT count(*) FROM \"" + table + "\"";
        if (sqlite3_prepare_v2(db, sql.toRawUTF8(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return count;
    }

private:
    sqlite3* db = nullptr;
};

// Returns a new picture that the caller must release. The second and third components grow with x
// and y, so shifted or swapped pixels are noticed. No value wraps at the sizes used here: the
// largest is 19 * 11 = 209 in the 20 x 20 picture.
SxImageRgbaBytes* gradientPicture(int width, int height)
{
    auto* image = new SxImageRgbaBytes(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->setPixel(SxRgbaPixel{255, (std::uint8_t)(x * 7), (std::uint8_t)(y * 11), (std::uint8_t)(x + y)}, x,
                            y);
    return image;
}

class PreviewStoreTest : public testing::Test
{
protected:
    void SetUp() override { juce::Logger::setCurrentLogger(&logger); }
    // The logger is a member of the fixture, so it is detached before the fixture is destroyed and
    // no later message reaches a dead object.
    void TearDown() override { juce::Logger::setCurrentLogger(nullptr); }

    // The lines logged since the last call.
    juce::StringArray takeLog()
    {
        // Copied before clearing, so the next call starts from an empty list.
        auto lines = logger.lines;
        logger.lines.clear();
        return lines;
    }

    CapturingLogger logger;
};
} // namespace

TEST_F(PreviewStoreTest, PicturesGoInScrambledAsPngAndComeBackUnchanged)
{
    SxHeld<SxImageRgbaBytes> picture(gradientPicture(12, 9));
    ASSERT_TRUE(storePreviewImageRgba(*picture, "Autumn", "Thumbs", "previews.db"));
    // Differs from the first key only in case and must make a second entry rather than collide
    // with it.
    ASSERT_TRUE(storePreviewImageRgba(*picture, "autumn", "Thumbs", "previews.db"));

    // The file lies in the per-user data folder, under the name as given.
    EXPECT_EQ(getPreviewStorePath("previews.db"), SxAppServices::getUserDataFolder().getChildFile("previews.db"));
    EXPECT_TRUE(getPreviewStorePath("previews.db").existsAsFile());
    EXPECT_EQ(getPreviewStoreKeys("Thumbs", "previews.db"), (std::vector<juce::String>{"Autumn", "autumn"}));
    EXPECT_EQ(getPreviewStoreCount("Thumbs", "previews.db"), 2);

    // On disk: the PNG bytes XORed with the key; read back: the PNG bytes.
    juce::MemoryBlock png;
    ASSERT_TRUE(encodePng(*picture, png));
    // xorBytes works in place, so a copy is scrambled and png stays intact for the comparison
    // further down.
    juce::MemoryBlock scrambled(png);
    xorBytes(sxScrambleKey, scrambled.getData(), scrambled.getSize());
    // The temporary connection closes at the end of this statement and cannot get in the way of
    // the store calls that follow.
    EXPECT_EQ(RawDatabase("previews.db").storedValue("Thumbs", "Autumn"), scrambled);
    juce::MemoryBlock value;
    EXPECT_TRUE(readPreviewValue("Autumn", "Thumbs", "previews.db", value));
    EXPECT_EQ(value, png);

    SxHeld<SxImageRgbaBytes> back(loadPreviewImageRgba("Autumn", "Thumbs", "previews.db"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getWidth(), 12);
    ASSERT_EQ(back->getHeight(), 9);
    // Compares 12 * 9 pixels of 4 bytes, 432 in all. The size assertions above must pass first, or
    // the comparison could run past a smaller buffer.
    EXPECT_EQ(std::memcmp(back->getData(), picture->getData(), 12 * 9 * 4), 0);
    const juce::Image framework = loadPreviewImage("Autumn", "Thumbs", "previews.db");
    EXPECT_EQ(framework.getBounds(), juce::Rectangle<int>(0, 0, 12, 9));

    // The alpha reader averages red, green and blue of the decoded picture.
    SxHeld<SxImageAlphaByte> grey(loadPreviewImageAlpha("Autumn", "Thumbs", "previews.db"));
    ASSERT_NE(grey, nullptr);
    const SxRgbaPixel p = picture->getPixel(5, 4);
    // Integer division, so the average is truncated, not rounded.
    EXPECT_EQ(grey->getValue(5, 4), (p.red + p.green + p.blue) / 3);

    // A stored grey picture comes back with its values.
    SxImageAlphaByte mask(6, 5);
    // 6 * 5 = 30 values from 0 to 29 * 8 = 232, all within a byte and all different.
    for (int i = 0; i < 30; ++i)
        mask.getData()[i] = (std::uint8_t)(i * 8);
    ASSERT_TRUE(storePreviewImageAlpha(mask, "mask", "Thumbs", "previews.db"));
    SxHeld<SxImageAlphaByte> maskBack(loadPreviewImageAlpha("mask", "Thumbs", "previews.db"));
    ASSERT_NE(maskBack, nullptr);
    EXPECT_EQ(std::memcmp(maskBack->getData(), mask.getData(), 30), 0);

    EXPECT_TRUE(deletePreviewValue("Autumn", "Thumbs", "previews.db"));
    EXPECT_EQ(getPreviewStoreKeys("Thumbs", "previews.db"), (std::vector<juce::String>{"autumn", "mask"}));
    EXPECT_TRUE(takeLog().isEmpty());
}

TEST_F(PreviewStoreTest, MissingKeysAndTablesGiveNothing)
{
    // Listing a table that does not exist makes it and gives no keys.
    EXPECT_TRUE(getPreviewStoreKeys("Empty", "previews.db").empty());
    // 0 rather than -1 shows that the listing really made the table.
    EXPECT_EQ(RawDatabase("previews.db").rowCount("Empty"), 0);

    // Starts out filled, to show that a failed read empties the caller's block instead of leaving
    // old bytes in it.
    juce::MemoryBlock value("left alone", 10);
    EXPECT_FALSE(readPreviewValue("nothing", "Empty", "previews.db", value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_TRUE(loadPreviewImage("nothing", "Empty", "previews.db").isNull());
    EXPECT_EQ(loadPreviewImageRgba("nothing", "Empty", "previews.db"), nullptr);
    EXPECT_EQ(loadPreviewImageAlpha("nothing", "Empty", "previews.db"), nullptr);
    // Deleting a key that is not there is no failure.
    EXPECT_TRUE(deletePreviewValue("nothing", "Empty", "previews.db"));
    EXPECT_TRUE(takeLog().isEmpty());
}

TEST_F(PreviewStoreTest, AnExistingKeyKeepsItsValueAndTheWriterSaysSo)
{
    ASSERT_TRUE(writePreviewValue("first", 5, "k", "T", "previews.db"));
    // Writing is an insert, not a replace: to change a value, its key has to be deleted first.
    EXPECT_FALSE(writePreviewValue("second", 6, "k", "T", "previews.db"));
    const auto log = takeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("cannot write \"k\"")) << log[0];

    juce::MemoryBlock value;
    EXPECT_TRUE(readPreviewValue("k", "T", "previews.db", value));
    EXPECT_EQ(value.toString(), "first");
}

TEST_F(PreviewStoreTest, TheTableNameIsOnlyEverAName)
{
    RawDatabase raw("hostile.db");
    // The table that the hostile name below tries to drop. Its one row is counted at the end.
    ASSERT_TRUE(raw.exec("CREATE TABLE y (a INTEGER); INSERT INTO y VALUES (1);"));

    // Put between quotes unchanged, this name would end the identifier after x and run the DROP as
    // a statement of its own.
    const juce::String table = "x\"; DROP TABLE y; --";
    ASSERT_TRUE(writePreviewValue("abc", 3, "it's \"quoted\"", table, "hostile.db"));
    EXPECT_EQ(getPreviewStoreKeys(table, "hostile.db"), (std::vector<juce::String>{"it's \"quoted\""}));
    juce::MemoryBlock value;
    EXPECT_TRUE(readPreviewValue("it's \"quoted\"", table, "hostile.db", value));
    EXPECT_EQ(value.toString(), "abc");
    EXPECT_TRUE(deletePreviewValue("it's \"quoted\"", table, "hostile.db"));

    EXPECT_EQ(raw.rowCount("y"), 1);
    // The quote is doubled here by hand because rowCount does not do it. The count is 0 because
    // the table exists under its full odd name and its only row was deleted.
    EXPECT_EQ(raw.rowCount("x\"\"; DROP TABLE y; --"), 0);
    EXPECT_TRUE(takeLog().isEmpty());
}

TEST_F(PreviewStoreTest, OnlyAPlainFileNameNamesADatabase)
{
    const juce::File dataFolder = SxAppServices::getUserDataFolder();
    // Covers a step up, a subfolder, an absolute path, a backslash and the two dot names.
    for (const juce::String name : {"../x.db", "sub/x.db", "/tmp/x.db", "..\\x.db", ".", "..", ""})
    {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(getPreviewStorePath(name), juce::File());
        EXPECT_FALSE(writePreviewValue("v", 1, "k", "T", name));
        EXPECT_TRUE(getPreviewStoreKeys("T", name).empty());
        juce::MemoryBlock value;
        EXPECT_FALSE(readPreviewValue("k", "T", name, value));
        EXPECT_FALSE(deletePreviewValue("k", "T", name));
        const auto log = takeLog();
        // One line for each of the four store calls, which leaves none for getPreviewStorePath:
        // asking for the path alone is silent.
        ASSERT_EQ(log.size(), 4);
        EXPECT_TRUE(log[0].contains("not a plain file name")) << log[0];
    }
    // The data folder's sibling is where "../x.db" would have ended up.
    EXPECT_FALSE(dataFolder.getSiblingFile("x.db").exists());
    EXPECT_FALSE(dataFolder.getChildFile("sub").exists());
}

TEST_F(PreviewStoreTest, ADamagedFileFailsEveryCallWithOneLine)
{
    // 15 characters repeated 300 times make 4500 bytes. The file must have wrong content and not
    // be empty, since SQLite takes an empty file as a new database.
    ASSERT_TRUE(getPreviewStorePath("damaged.db").replaceWithText(juce::String::repeatedString("not a database ", 300)));
    EXPECT_TRUE(getPreviewStoreKeys("T", "damaged.db").empty());
    EXPECT_EQ(takeLog().size(), 1);
    EXPECT_FALSE(writePreviewValue("v", 1, "k", "T", "damaged.db"));
    EXPECT_EQ(takeLog().size(), 1);
    EXPECT_TRUE(loadPreviewImage("k", "T", "damaged.db").isNull());
    EXPECT_EQ(takeLog().size(), 1);
    EXPECT_FALSE(deletePreviewValue("k", "T", "damaged.db"));
    EXPECT_EQ(takeLog().size(), 1);
}

TEST_F(PreviewStoreTest, ValuesThatAreNoUsablePictureAreNotLoaded)
{
    struct Case
    {
        const char* key;
        juce::MemoryBlock bytes;
        const char* logged;
    };
    // One zero-filled byte block just over the byte limit, so it is refused for its size before
    // its content matters.
    juce::MemoryBlock wide, large(sxPreviewStoreMaxValueBytes + 1, true);
    {
        // One pixel over the limit on one side and a single pixel on the other: the area is tiny,
        // so only the check on the side length can refuse it. The tall picture does the same for
        // the height.
        SxImageRgbaBytes picture(sxPreviewStoreMaxSide + 1, 1);
        ASSERT_TRUE(encodePng(picture, wide));
    }
    juce::MemoryBlock tall;
    {
        SxImageRgbaBytes picture(1, sxPreviewStoreMaxSide + 1);
        ASSERT_TRUE(encodePng(picture, tall));
    }
    juce::MemoryBlock broken;
    {
        SxHeld<SxImageRgbaBytes> picture(gradientPicture(20, 20));
        ASSERT_TRUE(encodePng(*picture, broken));
        // The signature at the front survives the cut, so this still looks like a PNG and fails
        // later than the plain text does, with a different message.
        broken.setSize(broken.getSize() / 2); // ends early
    }
    const Case cases[] = {
        {"wide", wide, "4097 x 1 pixels, over 4096"},
        {"tall", tall, "1 x 4097 pixels, over 4096"},
        {"large", large, "16777217 bytes, over 16777216"},
        {"text", juce::MemoryBlock("hello", 5), "not a picture"},
        {"broken", broken, "does not decode"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        // The writer accepts all five values, including the one over the byte limit; the limits
        // take effect on reading.
        ASSERT_TRUE(writePreviewValue(c.bytes.getData(), c.bytes.getSize(), c.key, "T", "odd.db"));
        EXPECT_TRUE(loadPreviewImage(c.key, "T", "odd.db").isNull());
        const auto log = takeLog();
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].contains(c.logged)) << log[0];
    }
    juce::MemoryBlock value;
    // The byte limit also holds for a plain read, not just for loading a picture.
    EXPECT_FALSE(readPreviewValue("large", "T", "odd.db", value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(takeLog().size(), 1);

    // A picture exactly at the limit loads.
    SxImageRgbaBytes edge(sxPreviewStoreMaxSide, 2);
    ASSERT_TRUE(storePreviewImageRgba(edge, "edge", "T", "odd.db"));
    EXPECT_EQ(loadPreviewImage("edge", "T", "odd.db").getWidth(), sxPreviewStoreMaxSide);
    EXPECT_TRUE(takeLog().isEmpty());
}

TEST_F(PreviewStoreTest, ALockedDatabaseFailsAtOnce)
{
    ASSERT_TRUE(writePreviewValue("abc", 3, "k", "T", "locked.db"));
    RawDatabase other("locked.db");
    // An exclusive transaction keeps other connections from reading as well as writing. The table
    // already exists because of the write above, and the new row stays uncommitted until the
    // COMMIT below.
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE; INSERT INTO T VALUES ('held', x'00');"));

    const auto started = juce::Time::getMillisecondCounterHiRes();
    juce::MemoryBlock value;
    EXPECT_FALSE(readPreviewValue("k", "T", "locked.db", value));
    EXPECT_TRUE(getPreviewStoreKeys("T", "locked.db").empty());
    EXPECT_FALSE(writePreviewValue("def", 3, "k2", "T", "locked.db"));
    EXPECT_FALSE(deletePreviewValue("k", "T", "locked.db"));
    // Never waited for: far below any busy time-out a store would set.
    EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - started, 2000.0);
    const auto log = takeLog();
    // Each of the four refused calls logs once, reads included, so a locked file is not mistaken
    // for a missing key.
    ASSERT_EQ(log.size(), 4);
    EXPECT_TRUE(log[0].contains("locked")) << log[0];

    ASSERT_TRUE(other.exec("COMMIT;"));
    // The two rows are "k", which the refused delete left in place, and "held"; "k2" never got in.
    EXPECT_EQ(getPreviewStoreCount("T", "locked.db"), 2);
}
