#pragma once
// Writes "tweak.txt": the line "Joints: %3d" with the number of used joints, then one line per used
// joint in index order carrying six zero values, the joint's group, its attributes as a signed
// number and its name. Control characters in names become "_", so a name cannot start a line.

class CSkeleton;
class CStdioFile;

class CTweakWriter {
public:
    CTweakWriter(CStdioFile& file, const CSkeleton& skeleton);

    // Writes the whole list; false when the file refused the text.
    bool Write();

private:
    CStdioFile& m_file;
    const CSkeleton& m_skeleton;
};
