/*
 * Keeps pictures under text keys, as scrambled PNG blobs in tables of SQLite files. Saving encodes
 * the picture, scrambles a copy of the bytes and inserts it; loading reads the blob, undoes the
 * scrambling, checks the picture's size and only then decodes it. Each read, write, listing or
 * delete opens a connection of its own and closes it on return, so calls share no open handle.
 * Failures come back as false, null or an empty result, with details in the log.
 */
#include "widgets/SxPreviewImageStore.h"

#include "foundation/SxAppServices.h"
#include "foundation/SxSmartPtr.h"
#include "foundation/SxXorScramble.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPngEncoder.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace
{
bool isPlainFileName(const juce::String& name)
{
    // Turns away names such as "a/b" or "..", which getChildFile would resolve to a different
    // folder.
    return name.isNotEmpty() && name != "." && name != ".." && !name.containsChar('/') && !name.containsChar('\\');
}

// The table name as an SQL identifier: in double quotes, inner quotes doubled,
// so that no table name can end the identifier and add SQL of its own.
juce::String quotedTable(const juce::String& table)
{
    return "\"" + table.replace("\"", "\"\"") + "\"";
}

void logFailure(const juce::String& databaseName, const juce::String& table, const juce::String& what)
{
    juce::Logger::writeToLog("Preview store \"" + databaseName + "\", table \"" + table + "\": " + what);
}

// One connection for one call: opens the database file (created when
// missing) and makes sure the table exists. Never waits on a lock held by
// another connection: a busy database fails the call at once.
class StoreConnection
{
public:
    // After a failure the object still exists but isOpen() is false, and prepare() then returns
    // null without logging again. Callers therefore need to test only the statement.
    StoreConnection(const juce::String& table, const juce::String& databaseName)
        : table(table), databaseName(databaseName)
    {
        const juce::File file = getPreviewStorePath(databaseName);
        if (file == juce::File())
        {
            logFailure(databaseName, table, "refused: the database name is not a plain file name");
            return;
        }
        // SQLite normally sets db even when opening fails, which lets fail() read the reason and
        // obliges the destructor to close the handle.
        const int opened = sqlite3_open_v2(file.getFullPathName().toRawUTF8(), &db,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (opened != SQLITE_OK)
        {
            fail("cannot open " + file.getFullPathName());
            return;
        }
        sqlite3_busy_timeout(db, 0);
        // The primary key allows each key once per table. Because the table is made on demand,
        // even by a read or a delete, a new name yields no rows instead of an error.
        const juce::String create = "CREATE TABLE IF NOT EXISTS " + quotedTable(table) +
                                    " (key TEXT PRIMARY KEY, value BLOB)";
        if (sqlite3_exec(db, create.toRawUTF8(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail("cannot make the table");
    }

    // Callers declare their statement after the connection, so it is destroyed first and is
    // already finalized when the handle closes.
    ~StoreConnection()
    {
        if (db != nullptr)
            sqlite3_close_v2(db);
    }

    StoreConnection(const StoreConnection&) = delete;
    StoreConnection& operator=(const StoreConnection&) = delete;

    bool isOpen() const { return db != nullptr && !failed; }

    // A prepared statement of this connection, or null (failure logged).
    sqlite3_stmt* prepare(const juce::String& sql)
    {
        if (!isOpen())
            return nullptr;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toRawUTF8(), -1, &statement, nullptr) != SQLITE_OK)
        {
            sqlite3_finalize(statement);
            fail("cannot prepare \"" + sql + "\"");
            return nullptr;
        }
        return statement;
    }

    // Logs the connection's last error with what failed; the first failure
    // only, so that a call writes one line.
    void fail(const juce::String& what)
    {
        if (failed)
            return;
        failed = true;
        // sqlite3_errmsg describes the latest call on the connection, so fail() has to run before
        // any other SQLite call is made. The handle is null when SQLite could not allocate it.
        juce::String reason = db != nullptr ? juce::String::fromUTF8(sqlite3_errmsg(db)) : juce::String("no memory");
        logFailure(databaseName, table, what + " (" + reason + ")");
    }

    // Logs a failure that SQLite did not report.
    void failWith(const juce::String& what)
    {
        if (failed)
            return;
        failed = true;
        logFailure(databaseName, table, what);
    }

    const juce::String table, databaseName;

private:
    sqlite3* db = nullptr;
    bool failed = false;
};

struct StatementFinalizer
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

bool bindKey(sqlite3_stmt* statement, int index, const juce::String& key)
{
    const char* utf8 = key.toRawUTF8();
    // SQLITE_TRANSIENT has SQLite copy the text during the call, so the key need not outlive it.
    // The index counts from 1, matching ?1.
    return sqlite3_bind_text(statement, index, utf8, (int)std::strlen(utf8), SQLITE_TRANSIENT) == SQLITE_OK;
}

// The decoded picture of the value under key, or null (a failure logged).
SxImageRgbaBytes* decodeStoredPicture(const juce::String& key, const juce::String& table,
                                      const juce::String& databaseName)
{
    juce::MemoryBlock value;
    // A missing key, a NULL and an empty value give null without a log line; other read failures
    // have been logged by then.
    if (!readPreviewValue(key, table, databaseName, value) || value.isEmpty())
        return nullptr;

    std::int64_t width = 0, height = 0;
    if (!readImageSize(value.getData(), value.getSize(), width, height))
    {
        logFailure(databaseName, table, "the value of \"" + key + "\" is not a picture");
        return nullptr;
    }
    // Checked before decodeImage runs, so an oversized picture is never decoded. Either side alone
    // can fail the test; a side exactly at the limit passes.
    if (width > sxPreviewStoreMaxSide || height > sxPreviewStoreMaxSide)
    {
        logFailure(databaseName, table,
                   "the picture of \"" + key + "\" is " + juce::String(width) + " x " + juce::String(height) +
                       " pixels, over " + juce::String(sxPreviewStoreMaxSide) + " a side: not loaded");
        return nullptr;
    }
    SxDecodeProblem problem = SxDecodeProblem::none;
    SxImageRgbaBytes* image = decodeImage(value.getData(), value.getSize(), &problem);
    if (image == nullptr)
        logFailure(databaseName, table, "the picture of \"" + key + "\" does not decode");
    return image;
}
} // namespace

juce::File getPreviewStorePath(const juce::String& databaseName)
{
    if (!isPlainFileName(databaseName))
        return {};
    return SxAppServices::getUserDataFolder().getChildFile(databaseName);
}

// Returns all keys or none: an error part-way clears those already gathered, so an empty result
// can mean an empty table or a failure. The query asks for no order, so callers must not count on
// one.
std::vector<juce::String> getPreviewStoreKeys(const juce::String& table, const juce::String& databaseName)
{
    std::vector<juce::String> keys;
    StoreConnection connection(table, databaseName);
    Statement statement(connection.prepare("SELECT key FROM " + quotedTable(table)));
    if (statement == nullptr)
        return keys;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW)
    {
        // The text is fetched before its byte count, because a conversion to UTF-8 can change the
        // count.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        const int bytes = sqlite3_column_bytes(statement.get(), 0);
        keys.push_back(text != nullptr ? juce::String::fromUTF8(text, bytes) : juce::String());
    }
    if (step != SQLITE_DONE)
    {
        connection.fail("cannot list the keys");
        keys.clear();
    }
    return keys;
}

int getPreviewStoreCount(const juce::String& table, const juce::String& databaseName)
{
    // Reads every key to count them, and gives 0 after a failure as well as for an empty table.
    return (int)getPreviewStoreKeys(table, databaseName).size();
}

bool readPreviewValue(const juce::String& key, const juce::String& table, const juce::String& databaseName,
                      juce::MemoryBlock& value)
{
    // Cleared first, so a failed read never leaves an earlier value in the caller's block.
    value.reset();
    StoreConnection connection(table, databaseName);
    // The value column is read only when it is a blob of an acceptable size,
    // so an oversized value is never brought into memory.
    Statement statement(connection.prepare(
        "SELECT CASE WHEN typeof(value) = 'blob' AND length(value) <= ?2 THEN value END, typeof(value), "
        "length(value) FROM " +
        quotedTable(table) + " WHERE key = ?1"));
    if (statement == nullptr)
        return false;
    if (!bindKey(statement.get(), 1, key) ||
        sqlite3_bind_int64(statement.get(), 2, (sqlite3_int64)sxPreviewStoreMaxValueBytes) != SQLITE_OK)
    {
        connection.fail("cannot bind the key");
        return false;
    }
    // The key column is the primary key, so a single step is enough: it gives one row or none.
    const int step = sqlite3_step(statement.get());
    if (step == SQLITE_DONE)
        return false; // no such key
    if (step != SQLITE_ROW)
    {
        connection.fail("cannot read \"" + key + "\"");
        return false;
    }
    const juce::String type = juce::String::fromUTF8(
        reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1)));
    // typeof() returns a type name even for NULL, so this catches a stored NULL, which counts as
    // no value and is not logged.
    if (type == "null")
        return false;
    if (type != "blob")
    {
        connection.failWith("the value of \"" + key + "\" is " + type + ", not a blob");
        return false;
    }
    // The type is known to be blob by now, so a NULL here comes from the CASE: the value is longer
    // than the limit. One exactly at the limit still loads.
    if (sqlite3_column_type(statement.get(), 0) == SQLITE_NULL)
    {
        connection.failWith("the value of \"" + key + "\" has " +
                            juce::String(sqlite3_column_int64(statement.get(), 2)) + " bytes, over " +
                            juce::String((juce::int64)sxPreviewStoreMaxValueBytes) + ": not loaded");
        return false;
    }
    const void* bytes = sqlite3_column_blob(statement.get(), 0);
    const int size = sqlite3_column_bytes(statement.get(), 0);
    // writePreviewValue accepts a value of zero bytes; reading it back returns false, as for a
    // missing key.
    if (size <= 0 || bytes == nullptr)
        return false;
    // Copied before unscrambling, since SQLite owns the bytes and they last only until the
    // statement is stepped again or finalized.
    value.replaceAll(bytes, (size_t)size);
    // XOR with the same key is its own inverse, so this must mirror the call in writePreviewValue.
    xorBytes(sxScrambleKey, value.getData(), value.getSize());
    return true;
}

juce::Image loadPreviewImage(const juce::String& key, const juce::String& table, const juce::String& databaseName)
{
    SxHeld<SxImageRgbaBytes> image(decodeStoredPicture(key, table, databaseName));
    if (image == nullptr)
        return {};
    return image->toImage();
}

SxImageRgbaBytes* loadPreviewImageRgba(const juce::String& key, const juce::String& table,
                                       const juce::String& databaseName)
{
    return decodeStoredPicture(key, table, databaseName);
}

SxImageAlphaByte* loadPreviewImageAlpha(const juce::String& key, const juce::String& table,
                                        const juce::String& databaseName)
{
    SxHeld<SxImageRgbaBytes> image(decodeStoredPicture(key, table, databaseName));
    if (image == nullptr)
        return nullptr;
    return new SxImageAlphaByte(*image);
}

bool storePreviewImageRgba(const SxImageRgbaBytes& image, const juce::String& key, const juce::String& table,
                           const juce::String& databaseName)
{
    juce::MemoryBlock png;
    // Encoding comes before any connection is opened, so a picture that cannot be encoded leaves
    // the database untouched.
    if (!encodePng(image, png))
    {
        logFailure(databaseName, table, "the picture for \"" + key + "\" cannot be encoded");
        return false;
    }
    return writePreviewValue(png.getData(), png.getSize(), key, table, databaseName);
}

bool storePreviewImageAlpha(const SxImageAlphaByte& image, const juce::String& key, const juce::String& table,
                            const juce::String& databaseName)
{
    juce::MemoryBlock png;
    if (!encodeGreyPng(image, png))
    {
        logFailure(databaseName, table, "the picture for \"" + key + "\" cannot be encoded");
        return false;
    }
    return writePreviewValue(png.getData(), png.getSize(), key, table, databaseName);
}

bool writePreviewValue(const void* data, std::size_t size, const juce::String& key, const juce::String& table,
                       const juce::String& databaseName)
{
    if (data == nullptr && size > 0)
        return false;
    // SQLite's bind call takes the length as an int, so a larger size would not survive the cast
    // below.
    if (size > (std::size_t)std::numeric_limits<int>::max())
    {
        logFailure(databaseName, table, "the value for \"" + key + "\" is too large to store");
        return false;
    }
    StoreConnection connection(table, databaseName);
    Statement statement(connection.prepare("INSERT INTO " + quotedTable(table) + " (key, value) VALUES (?1, ?2)"));
    if (statement == nullptr)
        return false;

    // Works on a copy, leaving the caller's bytes as they were.
    juce::MemoryBlock scrambled(data, size);
    xorBytes(sxScrambleKey, scrambled.getData(), scrambled.getSize());
    // Binding a null pointer would store NULL, so an empty value is bound as a zero-length blob
    // and keeps the type blob.
    const int boundValue = size > 0 ? sqlite3_bind_blob(statement.get(), 2, scrambled.getData(), (int)size,
                                                        SQLITE_TRANSIENT)
                                    : sqlite3_bind_zeroblob(statement.get(), 2, 0);
    if (!bindKey(statement.get(), 1, key) || boundValue != SQLITE_OK)
    {
        connection.fail("cannot bind the value of \"" + key + "\"");
        return false;
    }
    // This is a plain INSERT: a key that already exists violates the primary key, so the call
    // returns false and the old value stays. To replace a value, delete it first.
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
    {
        connection.fail("cannot write \"" + key + "\"");
        return false;
    }
    return true;
}

bool deletePreviewValue(const juce::String& key, const juce::String& table, const juce::String& databaseName)
{
    StoreConnection connection(table, databaseName);
    Statement statement(connection.prepare("DELETE FROM " + quotedTable(table) + " WHERE key = ?1"));
    if (statement == nullptr)
        return false;
    if (!bindKey(statement.get(), 1, key))
    {
        connection.fail("cannot bind the key");
        return false;
    }
    // Deleting a key that is not there also ends in SQLITE_DONE, so it counts as success.
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
    {
        connection.fail("cannot delete \"" + key + "\"");
        return false;
    }
    return true;
}
