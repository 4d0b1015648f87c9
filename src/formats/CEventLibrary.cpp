/*
 * Keeps an ordered list of event names and changes it by the user's edits or by a load from a
 * file. An edit takes its name from the caller or, without one, from the prompter, and checks it
 * against the list before changing anything. A load picks a reader by extension; the reader fills
 * an EventRead of its own, and LoadEventLibrary alone moves that into m_names. Replacing the list
 * and reporting a failure are separate answers in EventRead, so a load can do both.
 */
#include "formats/CEventLibrary.h"

#include "formats/CPackageFile.h"
#include "formats/CScmFile.h"
#include "formats/PackageModelChoice.h"
#include "platform/CDataFile.h"
#include "platform/CPrompter.h"
#include "platform/FormatTable.h"

#include <algorithm>
#include <unordered_set>

// The rows must stand in the order of EventFormatIndex, because ReadEvents switches on the row
// number that ClassifyExtension finds. An enumerator added without a row would leave a last row
// with a null extension. canRead only shapes the dialog's filter; ReadEvents does not consult it.
const std::array<EventFormat, EVENT_FORMAT_COUNT> EVENT_FORMATS = {{
    {".kvr", "Quorvane (*.kvr)", true},
    {".scm", "Rune Models (*.scm)", true},
    {".txt", "Text Files (*.txt)", true},
    {".u", "Unreal Packages (*.u)", true},
    {".ums", "Rune Packages (*.ums)", true},
}};

namespace {

constexpr const char* CANNOT_OPEN = "the file could not be opened";

} // namespace

bool CEventLibrary::Contains(const std::string& name) const {
    return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
}

std::vector<std::string>::iterator CEventLibrary::Find(const std::string& name) {
    return std::find(m_names.begin(), m_names.end(), name);
}

bool CEventLibrary::AddEvent(const std::optional<std::string>& name) {
    std::optional<std::string> entered =
        name ? name : m_prompter.AskName("Enter name for new event:", NO_EVENT);
    if (!entered) {
        return false;
    }
    if (Contains(*entered)) {
        m_prompter.MessageOk(INVALID_NAME);
        return false;
    }
    m_names.push_back(*entered);
    return true;
}

bool CEventLibrary::DeleteEvent(const std::optional<std::string>& name) {
    std::optional<std::string> chosen = name ? name : ChooseEvent("Select an event to delete:");
    if (!chosen) {
        return false;
    }
    auto found = Find(*chosen);
    if (found == m_names.end()) {
        m_prompter.MessageOk(NO_SUCH_EVENT);
        return false;
    }
    // Only the first entry of that name goes. A list from a model file may hold repeats, so the
    // name can still be in the library afterwards.
    m_names.erase(found);
    return true;
}

bool CEventLibrary::RenameEvent(const std::optional<std::string>& name,
                                const std::optional<std::string>& newName) {
    std::optional<std::string> chosen = name ? name : ChooseEvent("Select an event to rename:");
    if (!chosen) {
        return false;
    }
    // Checked before the new name is asked for, so nobody types one in vain. It also ensures that
    // Find, further down, yields a real entry to write through and not end().
    if (!Contains(*chosen)) {
        m_prompter.MessageOk(NO_SUCH_EVENT);
        return false;
    }
    std::optional<std::string> entered =
        newName ? newName : m_prompter.AskName("Enter new name for '" + *chosen + "':", *chosen);
    if (!entered) {
        return false;
    }
    if (Contains(*entered)) {
        m_prompter.MessageOk(NAME_TAKEN);
        return false;
    }
    *Find(*chosen) = *entered;
    return true;
}

std::optional<std::string> CEventLibrary::ChooseEvent(const std::string& prompt) {
    NameListRequest request;
    request.caption = prompt;
    request.names = m_names;
    NameListAnswer answer = m_prompter.ChooseName(request);
    // With three names, indexes 0 to 2 pass and 3 gives none. The test comes before the list is
    // indexed, and on an empty library it turns down every index.
    if (answer.code != PROMPT_OK || answer.index < 0 || answer.index >= int(m_names.size())) {
        return std::nullopt;
    }
    return m_names[std::size_t(answer.index)];
}

std::optional<std::string> CEventLibrary::LoadEventLibrary(const std::string& path,
                                                           EventLoadFailure& failure) {
    failure = EventLoadFailure();
    std::optional<std::string> chosen = ChoosePath(path);
    if (!chosen) {
        return std::nullopt;
    }
    // Set before the read, so a failure can name its file. When the dialog was cancelled the path
    // stays empty.
    failure.path = *chosen;
    // Each reader builds its list apart, so a refused or cancelled load never costs the user
    // the library already loaded.
    EventRead read = ReadEvents(*chosen);
    if (read.replace) {
        m_names = std::move(read.names);
    }
    // Success needs both an empty reason and replace. A model file that fails while its events are
    // listed has replace and a reason: its names were taken above, yet the load returns none. A
    // cancelled package choice has neither, and the empty reason makes Cancelled() true.
    if (!read.reason.empty() || !read.replace) {
        failure.reason = std::move(read.reason);
        return std::nullopt;
    }
    return chosen;
}

std::optional<std::string> CEventLibrary::ChoosePath(const std::string& path) {
    if (!path.empty()) {
        return path;
    }
    FileRequest request;
    request.filter = BuildSupportedFirstFilter(EVENT_FORMATS,
                                               [](const EventFormat& row) { return row.canRead; });
    request.defaultExtension = "kvr";
    request.mustExist = true;
    return m_prompter.AskOpenFile(request);
}

CEventLibrary::EventRead CEventLibrary::ReadEvents(const std::string& path) {
    switch (ClassifyExtension(path, EVENT_FORMATS)) {
    case EVENTS_KVR:
    case EVENTS_SCM:
        return ReadModelEvents(path);
    case EVENTS_TXT:
        return ReadTextEvents(path);
    case EVENTS_U:
    case EVENTS_UMS:
        return ReadPackageEvents(path, m_prompter);
    // Reached when the extension matches no row, since every row has a case above. replace keeps
    // its default of false, so the library stays.
    default: {
        EventRead refused;
        refused.reason = "the program does not read events from this kind of file";
        return refused;
    }
    }
}

CEventLibrary::EventRead CEventLibrary::ReadTextEvents(const std::string& path) {
    EventRead read;
    CDataFile file;
    if (!file.OpenTextRead(path)) {
        read.reason = CANNOT_OPEN;
        return read;
    }
    read.names = {NO_EVENT};
    read.replace = true;
    // A set beside the list keeps a long file from costing a search of the list per line.
    std::unordered_set<std::string> listed(read.names.begin(), read.names.end());
    std::string line;
    while (file.ReadLine(line)) {
        // insert reports whether the line was new. The set starts with "None", so the lines
        // "step", "None", "step" give the list "None", "step" and two message boxes.
        if (listed.insert(line).second) {
            read.names.push_back(line);
        } else {
            m_prompter.MessageOk(INVALID_NAME);
        }
    }
    return read;
}

CEventLibrary::EventRead CEventLibrary::ReadModelEvents(const std::string& path) {
    EventRead read;
    CScmFile file;
    if (!file.OpenBinaryRead(path)) {
        read.reason = CANNOT_OPEN;
        return read;
    }
    if (!file.CheckHeader()) {
        read.reason = file.Error();
        return read;
    }
    // Past the header the file is taken as a model file: whatever its event list gave before a
    // failure becomes the library, and the failure is still reported.
    read.replace = true;
    if (!file.ListEvents(read.names)) {
        read.reason = file.Error();
    }
    return read;
}

// The events of the sequences of a package's SkelModel after "None", each once. A cancelled
// model choice or a package without a SkelModel replaces nothing.
CEventLibrary::EventRead CEventLibrary::ReadPackageEvents(const std::string& path,
                                                          CPrompter& prompter) {
    EventRead read;
    CPackageFile file;
    if (!file.OpenBinaryRead(path)) {
        read.reason = CANNOT_OPEN;
        return read;
    }
    int model = 0;
    std::vector<std::string> events;
    // The reason goes straight into read.reason. replace is still false here and in the failure
    // below, so LoadEventLibrary keeps the old list.
    if (!ChoosePackageModel(file, prompter, model, read.reason)) {
        return read;
    }
    if (!file.ListPackageEvents(events, model)) {
        read.reason = file.Error();
        return read;
    }
    read.names = {NO_EVENT};
    for (std::string& event : events) {
        // The events "hit", "None", "hit" become "None", "hit". Repeats are dropped silently here,
        // unlike those of a text file.
        if (std::find(read.names.begin(), read.names.end(), event) == read.names.end()) {
            read.names.push_back(std::move(event));
        }
    }
    read.replace = true;
    return read;
}
