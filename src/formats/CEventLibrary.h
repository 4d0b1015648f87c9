#pragma once
// The names of the animation events the user works with (sounds, hits, footsteps): an ordered
// list, loaded from a text, project, SCM or package file and edited by hand. Names compare
// exactly, letter case included. Adding and renaming keep the names unique; a load from a model
// file takes the file's list as it stands, repeats and all.
//
// An argument of none for a name means: ask the user. Questions, and the message boxes about the
// user's mistakes, go to the prompter the library was made with.

#include <array>
#include <optional>
#include <string>
#include <vector>

class CPrompter;

struct EventFormat {
    const char* extension; // with its dot, compared ignoring case
    const char* filterName;
    bool canRead;
};

enum EventFormatIndex {
    EVENTS_KVR,
    EVENTS_SCM,
    EVENTS_TXT,
    EVENTS_U,
    EVENTS_UMS,
    EVENT_FORMAT_COUNT
};
extern const std::array<EventFormat, EVENT_FORMAT_COUNT> EVENT_FORMATS;

// Why a load did not end in success: the file chosen (empty when none was) and a short reason
// for the status line, empty when the user cancelled.
struct EventLoadFailure {
    std::string path;
    std::string reason;
    bool Cancelled() const { return reason.empty(); }
};

class CEventLibrary {
public:
    // The entry every text or package load starts with.
    static constexpr const char* NO_EVENT = "None";
    static constexpr const char* INVALID_NAME = "Invalid event name!";
    static constexpr const char* NO_SUCH_EVENT = "No such event loaded!";
    static constexpr const char* NAME_TAKEN = "Another event already has that name!";

    explicit CEventLibrary(CPrompter& prompter) : m_prompter(prompter) {}

    const std::vector<std::string>& Names() const { return m_names; }
    bool Contains(const std::string& name) const;

    // Appends the name (or the one entered, "None" offered). False on a cancelled entry, or with
    // "Invalid event name!" when the library holds the name already.
    bool AddEvent(const std::optional<std::string>& name);
    // Removes the name (or the one chosen). False on a cancelled choice, or with "No such event
    // loaded!" when the library does not hold the name.
    bool DeleteEvent(const std::optional<std::string>& name);
    // Renames the name (or the one chosen) in place to newName (or the text entered, the old name
    // offered). False on a cancel, "No such event loaded!" for a name not held, "Another event
    // already has that name!" when an entry, the renamed one included, already has the new name.
    bool RenameEvent(const std::optional<std::string>& name,
                     const std::optional<std::string>& newName);
    // The name list dialog with the prompt over the library in order: the name chosen, or none
    // on Cancel, an empty library or a typed name that is not listed.
    std::optional<std::string> ChooseEvent(const std::string& prompt);

    // Loads the library from the file at path (empty: the user picks one) by its extension: a
    // text file gives "None" and then each line that is not yet listed (a repeat shows "Invalid
    // event name!" and is skipped); a project or SCM file gives exactly its event names. The
    // path, or none: cancelled, or refused (failure says why). A refused file leaves the library
    // as it was, except a model file that fails after its header was read: the library then
    // holds the names read before the failure.
    std::optional<std::string> LoadEventLibrary(const std::string& path, EventLoadFailure& failure);

private:
    // What reading one file gave: the names to take (when replace) and why it failed, if it did.
    struct EventRead {
        std::vector<std::string> names;
        bool replace = false;
        std::string reason;
    };

    std::optional<std::string> ChoosePath(const std::string& path);
    EventRead ReadEvents(const std::string& path);
    EventRead ReadTextEvents(const std::string& path);
    static EventRead ReadModelEvents(const std::string& path);
    static EventRead ReadPackageEvents(const std::string& path, CPrompter& prompter);
    std::vector<std::string>::iterator Find(const std::string& name);

    CPrompter& m_prompter;
    std::vector<std::string> m_names;
};
