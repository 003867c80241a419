// Quotaplan.ini and the archive it names: the defaults, the fallback when nothing bears the
// configured name, a byte-order mark, a relative PATH, and files that are not what they
// should be, each refused in words rather than replaced silently by the default archive.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "archive_fixture.h"
#include "common/utf8.h"
#include "data/command_timeout.h"
#include "data/connection.h"
#include "data/ini_file.h"
#include "data/server_address.h"

namespace quotaplan {
namespace {

namespace fs = std::filesystem;
using testing::TempArchive;

class Configuration : public ::testing::Test {
protected:
    void WriteIni(const std::string& text) const {
        std::ofstream(Ini(), std::ios::binary | std::ios::trunc) << text;
    }
    fs::path Ini() const { return Folder() / "Quotaplan.ini"; }
    const fs::path& Folder() const { return archive.Folder(); }
    fs::path Default() const { return Folder().string() + "/Quotaplan.mdb"; }
    // A copy of the archive as folder/name; returns the path the configuration yields.
    fs::path CopyAs(const fs::path& relativeFolder, const std::string& name) const {
        fs::create_directories(Folder() / relativeFolder);
        fs::copy_file(archive.File(), Folder() / relativeFolder / name);
        return (Folder() / relativeFolder).string() + "/" + name;
    }
    // The one box OpenDatabase showed, or a note saying how many there were.
    std::string OpenFailure() const {
        RecordingMessageBoxes boxes;
        EXPECT_FALSE(OpenDatabase(Folder(), boxes).has_value());
        if (boxes.shown.size() != 1) return "boxes shown: " + std::to_string(boxes.shown.size());
        EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Critical);
        return boxes.shown[0].prompt;
    }

    TempArchive archive;
};

TEST_F(Configuration, TheIniFileChoosesTheArchive) {
    EXPECT_EQ(ConfiguredArchivePath(Folder()).path, Default());

    const auto other = CopyAs("altrove", "mio.db");
    WriteIni("[Database]\r\npath = " + (Folder() / "altrove").string() + "\r\nFILE=mio.db\r\n");
    EXPECT_EQ(ConfiguredArchivePath(Folder()).path, other);

    // A folder without that file: both settings fall back.
    WriteIni("[DATABASE]\nPATH=" + Folder().string() + "\nFILE=manca.db\n");
    EXPECT_EQ(ConfiguredArchivePath(Folder()).path, Default());
    RecordingMessageBoxes boxes;
    EXPECT_TRUE(OpenDatabase(Folder(), boxes).has_value());
    EXPECT_TRUE(boxes.shown.empty());
}

// DRIVER=postgresql puts the archive on a server, named by CONNINFO; PATH and FILE are then
// not read. Anything else under DRIVER, or a server without CONNINFO, stops the start.
TEST_F(Configuration, TheDriverChoosesTheEngine) {
    const auto other = CopyAs("altrove", "mio.db");
    const std::string files = "PATH=" + (Folder() / "altrove").string() + "\nFILE=mio.db\n";
    WriteIni("[DATABASE]\nDRIVER=PostgreSQL\nCONNINFO=postgresql://quotaplan@server/archivio\n" +
             files);
    auto location = ConfiguredArchivePath(Folder());
    EXPECT_EQ(location.conninfo, "postgresql://quotaplan@server/archivio");
    EXPECT_EQ(location.path, fs::path());
    EXPECT_EQ(location.failure, "");

    WriteIni("[DATABASE]\nDRIVER=sqlite\n" + files);
    location = ConfiguredArchivePath(Folder());
    EXPECT_EQ(location.path, other);
    EXPECT_EQ(location.conninfo, "");

    const std::string suffix = "\nIndirizzo errore: OpenDatabase";
    WriteIni("[DATABASE]\nDRIVER=postgresql\n" + files);
    EXPECT_EQ(OpenFailure(), "Nel file di configurazione " + Ini().string() +
                                 " manca CONNINFO, la connessione al server PostgreSQL." + suffix);
    WriteIni("[DATABASE]\nDRIVER=mysql\n" + files);
    EXPECT_EQ(OpenFailure(), "Nel file di configurazione " + Ini().string() +
                                 " il DRIVER \"mysql\" non è previsto (sqlite o postgresql)." +
                                 suffix);
}

// The office's settings, read for a user who has none: the same keys, a relative PATH counted
// from the user's folder, and a failure that names the office's file.
TEST_F(Configuration, TheOfficesSettingsServeAUserWithoutOwn) {
    const fs::path office = Folder() / "etc" / "Quotaplan.ini";
    fs::create_directories(office.parent_path());
    const auto writeOffice = [&office](const std::string& text) {
        std::ofstream(office, std::ios::binary | std::ios::trunc) << text;
    };
    writeOffice("[DATABASE]\nDRIVER=postgresql\nCONNINFO=host=server.ufficio dbname=archivio\n");
    EXPECT_EQ(ConfiguredArchivePath(Folder(), office).conninfo,
              "host=server.ufficio dbname=archivio");

    const auto other = CopyAs("dati", "mio.db");
    writeOffice("[DATABASE]\nPATH=dati\nFILE=mio.db\n");
    EXPECT_EQ(ConfiguredArchivePath(Folder(), office).path, other);

    writeOffice("[DATABASE]\nDRIVER=mysql\n");
    EXPECT_EQ(ConfiguredArchivePath(Folder(), office).failure,
              "Nel file di configurazione " + office.string() +
                  " il DRIVER \"mysql\" non è previsto (sqlite o postgresql).");
}

// TIMEOUT: whole seconds a server may take to answer one statement; anything else in it is
// reported, never replaced by the default.
TEST_F(Configuration, TheTimeoutIsWholeSecondsOrReported) {
    const std::string refused = "\" non è valido: serve un numero intero di secondi da 0 "
                                "(nessun limite) a 86400.";
    const struct {
        const char* ini;
        long long seconds;
        std::string failure;
    } cases[] = {
        {nullptr, 30, ""},
        {"[DATABASE]\nFILE=Quotaplan.mdb\n", 30, ""},
        {"[DATABASE]\nTIMEOUT=\n", 30, ""},
        {"[database]\ntimeout = 5 \n", 5, ""},
        {"[DATABASE]\nTIMEOUT=0\n", 0, ""},
        {"[DATABASE]\nTIMEOUT=86400\n", 86400, ""},
        {"[DATABASE]\nTIMEOUT=86401\n", 30, "86401" + refused},
        {"[DATABASE]\nTIMEOUT=-1\n", 30, "-1" + refused},
        {"[DATABASE]\nTIMEOUT=+5\n", 30, "+5" + refused},
        {"[DATABASE]\nTIMEOUT=1,5\n", 30, "1,5" + refused},
        {"[DATABASE]\nTIMEOUT=10s\n", 30, "10s" + refused},
        {"[DATABASE]\nTIMEOUT=99999999999999999999\n", 30, "99999999999999999999" + refused},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.ini != nullptr ? entry.ini : "(nessun file)");
        fs::remove(Ini());
        if (entry.ini != nullptr) WriteIni(entry.ini);
        const auto timeout = ConfiguredCommandTimeout(Folder());
        EXPECT_EQ(timeout.limit.count(), entry.seconds);
        EXPECT_EQ(timeout.failure, entry.failure.empty() ? "" : "Nel file di configurazione " +
                                                                    Ini().string() +
                                                                    " il TIMEOUT \"" +
                                                                    entry.failure);
    }
    // The server's archive does not open with a TIMEOUT it cannot use; the file's ignores it.
    WriteIni("[DATABASE]\nDRIVER=postgresql\nCONNINFO=postgresql:///archivio\nTIMEOUT=mezzo\n");
    EXPECT_EQ(OpenFailure(), "Nel file di configurazione " + Ini().string() +
                                 " il TIMEOUT \"mezzo" + refused +
                                 "\nIndirizzo errore: OpenDatabase");
    WriteIni("[DATABASE]\nTIMEOUT=mezzo\n");
    RecordingMessageBoxes boxes;
    EXPECT_TRUE(OpenDatabase(Folder(), boxes).has_value());
    EXPECT_TRUE(boxes.shown.empty());
}

// What Notepad and many other editors write: a byte-order mark before the first line and,
// for "Unicode", the whole file in UTF-16.
TEST_F(Configuration, AByteOrderMarkIsAccepted) {
    const auto other = CopyAs("Società", "mio.db");
    const std::string text =
        "[DATABASE]\r\nPATH=" + (Folder() / "Società").string() + "\r\nFILE=mio.db\r\n";
    // The text is ASCII but for "à", U+00E0: one UTF-16 unit each.
    const auto utf16 = [&text](bool littleEndian) {
        std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
        for (const char32_t code : DecodeUtf8(text)) {
            const std::string unit{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            bytes += littleEndian ? std::string{unit[1], unit[0]} : unit;
        }
        return bytes;
    };
    const std::pair<const char*, std::string> files[] = {
        {"UTF-8", "\xEF\xBB\xBF" + text},
        {"UTF-16 little-endian", utf16(true)},
        {"UTF-16 big-endian", utf16(false)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        WriteIni(bytes);
        const auto location = ConfiguredArchivePath(Folder());
        EXPECT_EQ(location.path, other);
        EXPECT_EQ(location.failure, "");
    }
}

// Counted from the program folder, wherever the program was started from.
TEST_F(Configuration, ARelativePathCountsFromTheProgramFolder) {
    const auto other = CopyAs("dati/2027", "mio.db");
    ASSERT_NE(fs::current_path(), Folder());
    for (const std::string path : {"dati/2027", "./dati/2027", "dati/../dati/2027"}) {
        SCOPED_TRACE(path);
        WriteIni("[DATABASE]\nPATH=" + path + "\nFILE=mio.db\n");
        EXPECT_EQ(fs::weakly_canonical(ConfiguredArchivePath(Folder()).path),
                  fs::weakly_canonical(other));
    }
}

// An INI file that exists but cannot be read stops the start with a message: opening the
// default archive instead would let the user save into the wrong one.
TEST_F(Configuration, AnIniFileThatCannotBeReadIsReported) {
    const std::string prefix = "Impossibile leggere il file di configurazione " + Ini().string();
    const std::string suffix = ".\nIndirizzo errore: OpenDatabase";
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string reason;
    } cases[] = {
        {"FIFO", [](const fs::path& ini) { ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0); },
         ": non è un file normale"},
        {"device", [](const fs::path& ini) { fs::create_symlink("/dev/null", ini); },
         ": non è un file normale"},
        {"folder", [](const fs::path& ini) { fs::create_directory(ini); },
         ": non è un file normale"},
        {"link to nothing", [](const fs::path& ini) { fs::create_symlink("altrove.ini", ini); },
         ": è un collegamento a un file che non esiste"},
        {"over 64 KiB",
         [](const fs::path& ini) {
             std::ofstream(ini) << "[DATABASE]\n" << std::string(64 * 1024, ';');
         },
         ": supera i 64 KiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Ini());
        c.make(Ini());
        const auto location = ConfiguredArchivePath(Folder());
        EXPECT_EQ(location.path, fs::path());
        EXPECT_EQ(location.failure, prefix + c.reason + ".");
        EXPECT_EQ(OpenFailure(), prefix + c.reason + suffix);
    }
}

// Only nothing at all bears the name: anything else there is for the open to refuse, with
// the connection's message, and is never opened (a FIFO would block, a device never end).
TEST_F(Configuration, AnArchiveThatIsNoRegularFileIsRefused) {
    const auto fifo = Folder() / "coda.mdb";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(Folder() / "cartella.mdb");
    const struct {
        fs::path folder;
        std::string file;
    } cases[] = {{Folder(), "coda.mdb"}, {"/dev", "null"}, {Folder(), "cartella.mdb"}};
    for (const auto& c : cases) {
        const fs::path configured = c.folder.string() + "/" + c.file;
        SCOPED_TRACE(configured.string());
        WriteIni("[DATABASE]\nPATH=" + c.folder.string() + "\nFILE=" + c.file + "\n");
        EXPECT_EQ(ConfiguredArchivePath(Folder()).path, configured);
        EXPECT_EQ(OpenFailure(), "Il database non può essere aperto! File: " + configured.string() +
                                     "\nIndirizzo errore: ADO_connConnectDB");
    }
}

// Another program's SQLite file is refused at once, not at its first query.
TEST_F(Configuration, AnSqliteFileOfAnotherSchemaIsRefusedAtOpen) {
    const auto foreign = Folder() / "altro.sqlite";
    const struct {
        const char* schema;
        const char* missing;
    } cases[] = {
        {"CREATE TABLE clienti (id INTEGER);",
         "mancano le tabelle supTipologia, tabContratti, tabPDA"},
        {"CREATE TABLE SUPTIPOLOGIA (ID INTEGER); CREATE TABLE tabContratti (ID INTEGER);"
         "CREATE VIEW tabPDA AS SELECT 1;",
         "manca la tabella tabPDA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schema);
        fs::remove(foreign);
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(foreign.c_str(), &handle), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(handle, c.schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
        WriteIni("[DATABASE]\nPATH=" + Folder().string() + "\nFILE=altro.sqlite\n");
        EXPECT_EQ(OpenFailure(), "Il database non è un archivio di Quotaplan (" +
                                     std::string(c.missing) + "). File: " + foreign.string() +
                                     "\nIndirizzo errore: ADO_connConnectDB");
    }
}

struct AddressCase {
    const char* name;
    const char* address;
    bool server;
    const char* message;  // "Errore: <address>" with its passwords blanked
};

class ArchiveAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ArchiveAddress, IsAServerOrAFileAndNeverShowsItsPassword) {
    const auto& c = GetParam();
    EXPECT_EQ(IsServerAddress(c.address), c.server);
    EXPECT_EQ(LocationOfAddress(c.address).conninfo.empty(), !c.server);
    EXPECT_EQ(WithoutPassword(std::string("Errore: ") + c.address, c.address), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ArchiveAddress,
    ::testing::Values(
        AddressCase{"KeyValue", "host=127.0.0.1 port=5432 dbname=archivio user=quotaplan", true,
                    "Errore: host=127.0.0.1 port=5432 dbname=archivio user=quotaplan"},
        AddressCase{"KeyValueWithPassword", "host=server password=Segreta99 dbname=archivio",
                    true, "Errore: host=server password=*** dbname=archivio"},
        AddressCase{"QuotedPasswordWithBlanks", " dbname = archivio password = 'due parole'",
                    true, "Errore:  dbname = archivio password = '***'"},
        AddressCase{"Uri", "postgresql://anna@server/archivio", true,
                    "Errore: postgresql://anna@server/archivio"},
        AddressCase{"UriInCapitals", "POSTGRESQL://anna:Segreta99@server/archivio", true,
                    "Errore: POSTGRESQL://anna:***@server/archivio"},
        AddressCase{"ShortUriMixedCase", "Postgres://server/archivio?password=Segreta99&x=1",
                    true, "Errore: Postgres://server/archivio?password=***&x=1"},
        AddressCase{"File", "/home/anna/Quotaplan.mdb", false, "Errore: /home/anna/Quotaplan.mdb"},
        AddressCase{"FileNamedLikeAnAddress", "./host=server.mdb", false,
                    "Errore: ./host=server.mdb"},
        AddressCase{"RelativeFile", "copie/archivio.mdb", false, "Errore: copie/archivio.mdb"},
        AddressCase{"EqualsWithoutAKey", "=archivio.mdb", false, "Errore: =archivio.mdb"},
        AddressCase{"KeyStartingWithADigit", "2024=archivio.mdb", false,
                    "Errore: 2024=archivio.mdb"}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quotaplan
