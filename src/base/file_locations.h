#pragma once

#include <string>
#include <vector>

// Where the program's files live. Decided once at start: in the folder of the
// executable when that folder is writable (the portable layout: config.ini,
// history.ini, xz.db, db/wp.edb, endpoints.ini and sources/ beside the program),
// else in the user's own folders ($XDG_CONFIG_HOME/orvanix for settings, ticks,
// hosts and sources, $XDG_DATA_HOME/orvanix/db for the site table). Every part of
// the program asks here for a path; none builds one from the run directory.
namespace orvanix {

// What the decision depends on, read from the running process and its environment.
struct LocationInputs {
    std::string programFolder;  // folder of the executable, no trailing slash
    bool programFolderWritable = true;
    std::string xdgConfigHome;    // $XDG_CONFIG_HOME, as set (may be empty)
    std::string xdgDataHome;      // $XDG_DATA_HOME, as set (may be empty)
    std::string home;             // $HOME, else the user's home folder
    std::string temporaryFolder;  // $TMPDIR, else /tmp
};

struct FileLocations {
    std::string programFolder;    // the run directory: programs, plugins, shipped files
    bool portable = true;         // the user's files are in the program's folder
    std::string userFolder;       // config.ini, history.ini, xz.db, endpoints.ini, sources/
    std::string dataFolder;       // holds db/
    std::string temporaryFolder;  // the last resort for the restart's batch file

    std::string settingsFile() const { return userFolder + "/config.ini"; }
    std::string historyFile() const { return userFolder + "/history.ini"; }
    std::string checkedSitesFile() const { return userFolder + "/xz.db"; }
    // With a trailing slash, as the process state keeps it.
    std::string dbFolder() const { return dataFolder + "/db/"; }
    std::string siteTableFile() const { return dbFolder() + "wp.edb"; }
    // The table shipped beside the program; the user's table starts as its copy.
    std::string installedSiteTable() const { return programFolder + "/db/wp.edb"; }
    // The hosts files in the order they are read, each overriding the ones before:
    // the program's (the system-wide default), then the user's.
    std::vector<std::string> endpointsFiles() const { return inBoth("endpoints.ini"); }
    // The source definition folders, in the same order.
    std::vector<std::string> sourcesFolders() const { return inBoth("sources"); }
    // Where the restart's batch file may be written, best first.
    std::vector<std::string> restartFolders() const;

private:
    std::vector<std::string> inBoth(const std::string& name) const;
};

// The rules, as a pure function of the inputs. A relative XDG variable is ignored,
// as the XDG base directory rules ask.
FileLocations decideFileLocations(const LocationInputs& inputs);

// The inputs of this process for a program in `programFolder`.
LocationInputs currentLocationInputs(const std::string& programFolder);

// The folder of the running executable; empty when it cannot be found.
std::string executableFolder();

// The process-wide decision. Until it is set, the one for the running executable.
FileLocations fileLocations();
void setFileLocations(FileLocations locations);
// Back to the decision for the running executable (tests).
void resetFileLocations();

// Makes the user's folders and, when the user has no site table yet, copies the
// shipped one there (through a temporary file, so a half copy is never taken for
// the table). Nothing to do in the portable layout. Failures are reported as
// failed writes; returns false when there was one.
bool prepareUserFiles(const FileLocations& locations);

// The start step: decides for a program in `programFolder`, makes it the
// process-wide decision and prepares the user's files.
void settleFileLocations(const std::string& programFolder);

}  // namespace orvanix
