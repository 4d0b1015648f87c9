/*
 * Reads and writes little-endian fields and text fields of several layouts, and keeps a table of
 * the named objects found in a file. Field reads return plain values: missing bytes become zero
 * and m_hitEnd is set, while a failed write sets m_writeFailed, so callers can handle a run of
 * fields and check afterwards. The listings run ScanObjects on first use and derive sequence and
 * frame names from the table. The choosers offer those names to the user and hand back a sequence
 * and an object index.
 */
#include "platform/CDataFile.h"

#include "platform/CPrompter.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <new>

bool CDataFile::OpenTextRead(const std::string& path) {
    return Open(path, modeText | modeRead);
}

bool CDataFile::OpenTextWrite(const std::string& path) {
    return Open(path, modeText | modeWrite);
}

bool CDataFile::OpenBinaryRead(const std::string& path) {
    return Open(path, modeRead);
}

bool CDataFile::OpenBinaryWrite(const std::string& path) {
    return Open(path, modeWrite);
}

// CStdioFile opens read|write as "w+b", which empties the file; an opening meant to edit a file in
// place must not do that, so both forms refuse until the platform file offers such a mode.
bool CDataFile::OpenTextReadWrite(const std::string& /*path*/) {
    // The close comes before the refusal, so a caller must not count on a file opened earlier
    // still being there.
    Close();
    return false;
}

bool CDataFile::OpenBinaryReadWrite(const std::string& /*path*/) {
    Close();
    return false;
}

std::int64_t CDataFile::BytesLeft() const {
    if (!IsOpen()) {
        return 0;
    }
    return std::max<std::int64_t>(0, GetLength() - GetPosition());
}

bool CDataFile::Seek(std::int64_t offset, int origin) {
    // The flag belongs to the old position; bytes may be readable again at the new one.
    m_hitEnd = false;
    return CStdioFile::Seek(offset, origin);
}

// Moves forwards only. In a 200-byte file at position 100, offset 200 is accepted but 100 and 201
// are refused, and a refusal counts as hitting the end. A successful skip goes straight to the
// base class, so an m_hitEnd set earlier survives it, unlike with Seek.
bool CDataFile::SkipTo(std::int64_t offset) {
    std::int64_t here = GetPosition();
    if (!IsOpen() || offset <= here || offset > GetLength()) {
        m_hitEnd = true;
        return false;
    }
    return CStdioFile::Seek(offset, SEEK_SET);
}

std::size_t CDataFile::ReadBytes(std::uint8_t* bytes, std::size_t count) {
    std::size_t got = Read(bytes, count);
    if (got < count) {
        // Gives the missing bytes a defined value: a ReadUInt32 that finds only 0x34 0x12 left
        // returns 0x1234.
        std::fill(bytes + got, bytes + count, std::uint8_t{0});
        m_hitEnd = true;
    }
    return got;
}

std::uint8_t CDataFile::ReadByte() {
    std::uint8_t byte = 0;
    ReadBytes(&byte, 1);
    return byte;
}

std::uint16_t CDataFile::ReadUInt16() {
    std::uint8_t b[2];
    ReadBytes(b, 2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::int16_t CDataFile::ReadInt16() {
    return static_cast<std::int16_t>(ReadUInt16());
}

std::uint32_t CDataFile::ReadUInt32() {
    std::uint8_t b[4];
    ReadBytes(b, 4);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::int32_t CDataFile::ReadInt32() {
    return static_cast<std::int32_t>(ReadUInt32());
}

float CDataFile::ReadFloat() {
    return std::bit_cast<float>(ReadUInt32());
}

double CDataFile::ReadDouble() {
    // Two statements fix the order, low half first; within a single expression the compiler could
    // call the two reads in either order.
    std::uint64_t low = ReadUInt32();
    std::uint64_t high = ReadUInt32();
    return std::bit_cast<double>(low | (high << 32));
}

// Consumes the string up to and including its zero even when the buffer is too small, so the next
// read starts at the next field. With size 4, "joint" leaves "joi" in the buffer and returns 5; a
// result of size or more therefore means the text was cut. With size 0 or less the buffer is not
// touched.
int CDataFile::ReadCString(int size, char* buffer) {
    // ReadByte gives 0 at the end of the file, so an unterminated string ends there too.
    int length = 0;
    for (char c = static_cast<char>(ReadByte()); c != '\0'; c = static_cast<char>(ReadByte())) {
        if (length < size - 1) {
            buffer[length] = c;
        }
        ++length;
    }
    if (size > 0) {
        buffer[std::min(length, size - 1)] = '\0';
    }
    return length;
}

int CDataFile::ReadCountedString(int size, char* buffer) {
    int stored = ReadByte();
    int kept = std::clamp(stored, 0, std::max(0, size - 1));
    ReadBytes(reinterpret_cast<std::uint8_t*>(buffer), static_cast<std::size_t>(kept));
    if (size > 0) {
        buffer[kept] = '\0';
    }
    return stored;
}

int CDataFile::ReadFixedString(int width, char* buffer) {
    if (width <= 0) {
        return 0;
    }
    ReadBytes(reinterpret_cast<std::uint8_t*>(buffer), static_cast<std::size_t>(width));
    // The last byte gives way to a terminator, so strlen stops inside the buffer even when the
    // file filled the whole field. At most width - 1 characters are kept, though width bytes are
    // consumed.
    buffer[width - 1] = '\0';
    return static_cast<int>(std::strlen(buffer));
}

bool CDataFile::WriteBytes(const void* bytes, std::size_t count) {
    if (!Write(bytes, count)) {
        // A later success does not reset the flag here, so one failure among many writes stays
        // visible.
        m_writeFailed = true;
        return false;
    }
    return true;
}

bool CDataFile::WriteByte(unsigned value) {
    std::uint8_t byte = static_cast<std::uint8_t>(value);
    return WriteBytes(&byte, 1);
}

bool CDataFile::WriteUInt16(unsigned value) {
    std::uint8_t b[2];
    PutUInt16(b, value);
    return WriteBytes(b, 2);
}

bool CDataFile::WriteUInt32(std::uint32_t value) {
    // Low half first gives little-endian order: 0x12345678 is written as 78 56 34 12. If the first
    // half fails, the second is not attempted.
    return WriteUInt16(value & 0xFFFFu) && WriteUInt16(value >> 16);
}

bool CDataFile::WriteInt32(std::int32_t value) {
    return WriteUInt32(static_cast<std::uint32_t>(value));
}

bool CDataFile::WriteFloat(float value) {
    return WriteUInt32(std::bit_cast<std::uint32_t>(value));
}

bool CDataFile::WriteDouble(double value) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    return WriteUInt32(static_cast<std::uint32_t>(bits)) &&
           WriteUInt32(static_cast<std::uint32_t>(bits >> 32));
}

bool CDataFile::WriteCString(int width, const std::string& text) {
    if (width <= 0) {
        return true;
    }
    // Here width is an upper limit, not the size written: "arm" with width 8 takes 4 bytes
    // including its zero, where WriteFixedString would fill all 8.
    std::size_t kept = std::min(text.size(), static_cast<std::size_t>(width - 1));
    std::string field = text.substr(0, kept);
    return WriteBytes(field.c_str(), kept + 1);
}

bool CDataFile::WriteFixedString(int width, const std::string& text) {
    if (width <= 0) {
        return true;
    }
    std::vector<char> field(static_cast<std::size_t>(width));
    PutFixedString(field.data(), width, text);
    return WriteBytes(field.data(), field.size());
}

bool CDataFile::WritePaddedString(int width, const std::string& text) {
    if (width <= 0) {
        return true;
    }
    std::string field = text.substr(0, static_cast<std::size_t>(width - 1));
    // Pads with spaces to width - 1 and leaves the last byte for the zero: "arm" with width 8
    // becomes "arm", four spaces and a zero.
    field.resize(static_cast<std::size_t>(width - 1), ' ');
    return WriteBytes(field.c_str(), field.size() + 1);
}

bool CDataFile::WriteCountedString(int maximum, const std::string& text) {
    // The length must fit its byte, or the reader would take characters for the next field.
    std::size_t n =
        std::min({text.size(), static_cast<std::size_t>(std::max(0, maximum)), std::size_t{255}});
    return WriteByte(static_cast<unsigned>(n)) && WriteBytes(text.data(), n);
}

std::int16_t CDataFile::GetInt16(const std::uint8_t* bytes) {
    // The cast restores the sign: bytes FF FF give -1, not 65535.
    return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}

void CDataFile::PutUInt16(std::uint8_t* bytes, unsigned value) {
    bytes[0] = static_cast<std::uint8_t>(value & 0xFFu);
    bytes[1] = static_cast<std::uint8_t>((value >> 8) & 0xFFu);
}

// A long text keeps as much of itself as the field holds, like the file forms: keeping only its
// first character would turn a long material or joint name into a different, one-letter name.
void CDataFile::PutFixedString(char* destination, int width, const std::string& text) {
    if (width <= 0) {
        return;
    }
    // Clearing the whole field first supplies both padding and terminator, since the copy below
    // stops at width - 1: "shoulder" in a field of 8 is stored as "shoulde".
    std::memset(destination, 0, static_cast<std::size_t>(width));
    std::size_t kept = std::min(text.size(), static_cast<std::size_t>(width - 1));
    std::memcpy(destination, text.data(), kept);
}

void CDataFile::ClearObjects() {
    m_objects.reset();
    // Lets the next listing scan again instead of reporting an empty table.
    m_scanned = false;
    m_objectCount = 0;
    m_spareRows = 0;
}

void CDataFile::StoreName(ObjectEntry& row, const std::string& name) {
    PutFixedString(row.name, DATAFILE_NAME_SIZE, name);
}

bool CDataFile::AddObject(const std::string& name, std::int64_t offset) {
    // Rows hold 32-bit offsets, so larger ones are refused rather than truncated; the count check
    // keeps the enlarged table size from overflowing an int.
    if (offset < 0 || offset > INT32_MAX || m_objectCount > INT_MAX - DATAFILE_TABLE_GROWTH) {
        return false;
    }
    // The table has m_objectCount used rows followed by m_spareRows free ones, and grows only when
    // none are free.
    if (m_spareRows == 0) {
        std::unique_ptr<ObjectEntry[]> rows(new (std::nothrow)
                                                ObjectEntry[m_objectCount + DATAFILE_TABLE_GROWTH]);
        if (!rows) {
            // The old table is still in place here, so running out of memory loses no rows.
            return false;
        }
        std::copy(m_objects.get(), m_objects.get() + m_objectCount, rows.get());
        m_objects = std::move(rows);
        m_spareRows = DATAFILE_TABLE_GROWTH;
    }
    ObjectEntry& row = m_objects[m_objectCount];
    StoreName(row, name);
    row.offset = static_cast<std::int32_t>(offset);
    ++m_objectCount;
    --m_spareRows;
    return true;
}

// Overwrites an existing row only; new rows come from AddObject. A refused call leaves the row as
// it was.
bool CDataFile::SetObject(int index, const std::string& name, std::int64_t offset) {
    if (index < 0 || index >= m_objectCount || offset < 0 || offset > INT32_MAX) {
        return false;
    }
    StoreName(m_objects[index], name);
    m_objects[index].offset = static_cast<std::int32_t>(offset);
    return true;
}

// Splits off the trailing digits: "run12" gives "run" and 12, "run" gives "run" and 0. The first
// character always stays in the base, so "12" gives "1" and 2.
void CDataFile::SplitFrameName(const std::string& name, std::string& base, int& number) {
    std::size_t start = name.size();
    while (start > 1 && name[start - 1] >= '0' && name[start - 1] <= '9') {
        --start;
    }
    number = 0;
    for (std::size_t i = start; i < name.size(); ++i) {
        int digit = name[i] - '0';
        // The test comes before the multiplication, so a long run of digits stops at INT_MAX
        // instead of overflowing.
        number = number > (INT_MAX - digit) / 10 ? INT_MAX : number * 10 + digit;
    }
    base = name.substr(0, start);
}

std::string CDataFile::GetFileTitle() const {
    const std::string& path = GetFilePath();
    std::size_t slash = path.find_last_of("/\\");
    std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = title.find_last_of('.');
    // Only the last extension goes, and a leading dot is not taken for one: "a/walk.v2.bin" gives
    // "walk.v2", while ".bin" stays whole.
    if (dot != std::string::npos && dot > 0) {
        title.erase(dot);
    }
    return title;
}

bool CDataFile::GetDefaultObject(int& object) {
    object = 0;
    return true;
}

bool CDataFile::ListSequenceNames(int& count, std::vector<std::string>& names, int whole) {
    names.clear();
    if (whole != 0) {
        names.push_back(GetFileTitle());
    } else {
        EnsureScanned();
        std::string last;
        for (int i = 0; i < m_objectCount; ++i) {
            std::string base;
            int number = 0;
            SplitFrameName(m_objects[i].name, base, number);
            // Compares with the previous base only, so a sequence is a run of neighbours: run1,
            // run2, walk1, run3 list as run, walk, run.
            if (base != last) {
                names.push_back(base);
                last = base;
            }
        }
    }
    count = static_cast<int>(names.size());
    return true;
}

bool CDataFile::ListFrameNames(int& count, std::vector<std::string>& names, int whole) {
    names.clear();
    if (whole != 0) {
        // The whole file counts as one frame; the digit makes its name end like the numbered ones
        // below.
        names.push_back(GetFileTitle() + "1");
    } else {
        EnsureScanned();
        for (int i = 0; i < m_objectCount; ++i) {
            std::string name = m_objects[i].name;
            bool endsInDigit = !name.empty() && name.back() >= '0' && name.back() <= '9';
            // Gives an unnumbered object a frame number, "run" becoming "run_001", which
            // SplitFrameName later takes apart as "run_" and 1.
            names.push_back(endsInDigit ? name : name + "_001");
        }
    }
    count = static_cast<int>(names.size());
    return true;
}

bool CDataFile::ListObjectNames(int& count, std::vector<std::string>& names) {
    EnsureScanned();
    names.clear();
    for (int i = 0; i < m_objectCount; ++i) {
        names.emplace_back(m_objects[i].name);
    }
    count = m_objectCount;
    return true;
}

void CDataFile::EnsureScanned() {
    if (m_scanned) {
        return;
    }
    // The scan may move the file position and run into the end; both are put back below, so a
    // listing made between two reads does not disturb them.
    std::int64_t here = GetPosition();
    bool hitEnd = m_hitEnd;
    ScanObjects();
    // A scan that forgot to say it is done would otherwise run again on every listing.
    m_scanned = true;
    if (here >= 0) {
        CStdioFile::Seek(here, SEEK_SET);
    }
    m_hitEnd = hitEnd;
}

bool CDataFile::OfferedNames(bool framesMode, std::vector<std::string>& names) {
    int count = 0;
    return framesMode ? ListFrameNames(count, names, 0) : ListSequenceNames(count, names, 0);
}

// The frame chooser's item data: a frame's position in the list (>= 0), -1 for the root or no
// selection, -(g + 2) for sequence g.
bool CDataFile::RunFrameChooser(CPrompter& prompter, const std::string& title,
                                const std::vector<std::string>& names, int& sequence, int& object) {
    FrameTreeRequest request;
    if (!title.empty()) {
        request.caption = title;
    }
    request.names = names;
    FrameTreeAnswer answer = prompter.ChooseFrame(request);
    // On a cancelled or unusable answer sequence and object keep the values the caller gave them.
    if (answer.code != PROMPT_OK) {
        return false;
    }
    if (answer.data >= static_cast<int>(names.size())) {
        return false;
    }
    // Undoes the item data coding: -2 is sequence 0 and -5 is sequence 3. A frame at position 4
    // gives sequence -1 and object 4; the root or no selection gives -1 and object 0.
    sequence = answer.data <= -2 ? -answer.data - 2 : -1;
    object = sequence >= 0 ? FirstOfSequence(names, sequence) : std::max(answer.data, 0);
    return true;
}

// A chosen sequence stands for its first frame: reading the file's first object instead would
// import a frame of another sequence than the one the user picked.
int CDataFile::FirstOfSequence(const std::vector<std::string>& names, int sequence) {
    int found = -1;
    std::string last;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string base;
        int number = 0;
        SplitFrameName(names[i], base, number);
        // The first name has to open a sequence even if its base is empty and so equals the
        // initial last.
        if (i == 0 || base != last) {
            ++found;
            last = base;
        }
        // With run1, run2, walk1, sequence 1 is first reached at index 2. A number beyond the last
        // sequence falls through to 0.
        if (found == sequence) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

bool CDataFile::ChooseImportOption(CPrompter& prompter, const std::string& title,
                                   int& defaultObject, int& sequence, int& object, bool& loadAll,
                                   bool framesMode) {
    sequence = 0;
    object = 0;
    loadAll = false;
    // Only -1 asks for the default object; another value from the caller is kept.
    if (defaultObject == -1 && !GetDefaultObject(defaultObject)) {
        return false;
    }
    std::vector<std::string> names;
    OfferedNames(framesMode, names);
    // With one name or none there is nothing to ask, so the call succeeds with sequence and object
    // at 0.
    if (names.size() <= 1) {
        return true;
    }
    return RunFrameChooser(prompter, title, names, sequence, object);
}

bool CDataFile::ChooseLoadAllOption(CPrompter& prompter, const std::string& title,
                                    int& defaultObject, int& sequence, int& object, bool& loadAll,
                                    bool framesMode) {
    sequence = 0;
    object = 0;
    loadAll = false;
    // Unlike in ChooseImportOption, the caller's value is overwritten and GetDefaultObject is not
    // asked.
    defaultObject = 0;
    std::vector<std::string> names;
    OfferedNames(framesMode, names);
    if (names.size() <= 1) {
        return true;
    }
    // This question comes first: choosing to load everything skips the frame chooser and leaves
    // sequence and object at 0.
    if (prompter.AskImportOption()) {
        loadAll = true;
        return true;
    }
    return RunFrameChooser(prompter, title, names, sequence, object);
}
