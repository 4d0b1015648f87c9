// A package cut short never reads as something it is not. Every prefix of the test packages and
// of the sample code package, cut at a few dozen points and one byte short of the whole, either
// has its tables refused with a reason or loads the whole file's tables; and imported as the
// user imports a package's textures, each texture either is refused with a reason or reads as
// in the whole file. The sanitizer build adds no crash and no leak to that.
#include "formats/CPackageFile.h"
#include "formats/CTextureDispatch.h"
#include "textures/CTextureLibrary.h"

#include "CScriptedPrompter.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Imported {
    bool tablesLoaded = false;
    std::string tablesError;
    std::vector<std::string> names;
    std::size_t exports = 0;
    std::size_t imports = 0;
    bool imported = false;
    TextureImportResult result;
};

Imported Import(const std::string& path, CTextureLibrary& library) {
    Imported out;
    CPackageFile file;
    if (file.OpenBinaryRead(path)) {
        out.tablesLoaded = file.LoadPackageTables();
        out.tablesError = file.Error();
        out.names = file.Names();
        out.exports = file.Exports().size();
        out.imports = file.Imports().size();
    }
    CScriptedPrompter prompter;
    out.imported = ImportTextures(library, path, prompter, out.result).has_value();
    return out;
}

void ExpectSameImage(const CKvrTexture& part, const CKvrTexture& whole) {
    const C3dImage& a = part.GetImage();
    const C3dImage& b = whole.GetImage();
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    ASSERT_EQ(a.Pixels(), b.Pixels());
    ASSERT_EQ(a.Palette(), b.Palette());
}

void SweepPackage(const fs::path& file) {
    const std::string bytes = ReadWholeFile(file);
    CScriptedPrompter prompter;
    CTextureLibrary whole(prompter);
    const Imported all = Import(file.string(), whole);
    ASSERT_TRUE(all.tablesLoaded) << all.tablesError;
    ASSERT_TRUE(all.imported) << all.result.reason;
    const fs::path prefix = TestFolder() / ("prefix" + file.extension().string());
    for (std::size_t cut : TruncationCuts(bytes.size())) {
        SCOPED_TRACE("first " + std::to_string(cut) + " bytes");
        WriteFile(prefix, bytes.substr(0, cut));
        CTextureLibrary library(prompter);
        const Imported part = Import(prefix.string(), library);
        if (!part.tablesLoaded) {
            ASSERT_FALSE(part.tablesError.empty());
            ASSERT_TRUE(part.names.empty());
            ASSERT_FALSE(part.imported);
            ASSERT_EQ(part.result.reason, part.tablesError);
            ASSERT_EQ(library.Count(), 0);
            continue;
        }
        ASSERT_EQ(part.names, all.names);
        ASSERT_EQ(part.exports, all.exports);
        ASSERT_EQ(part.imports, all.imports);
        ASSERT_TRUE(part.imported);
        ASSERT_EQ(part.result.offered, all.result.offered);
        ASSERT_EQ(part.result.loaded == part.result.offered, part.result.reason.empty());
        for (int t = 0; t < library.Count(); ++t) {
            const CKvrTexture& texture = *library.At(t);
            SCOPED_TRACE(texture.GetName());
            const CKvrTexture* same = whole.FindTexture(texture.GetName());
            ASSERT_NE(same, nullptr);
            ExpectSameImage(texture, *same);
        }
    }
}

std::vector<fs::path> Packages(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".u" || extension == ".utx") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(PackageTruncationSweep, TestPackagePrefixesAreRefusedOrReadAsTheWholeFile) {
    const std::vector<fs::path> files = Packages(QUORVANE_TEST_FIXTURES);
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        SweepPackage(file);
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

TEST(PackageTruncationSweep, SampleCodePackagePrefixesAreRefusedOrReadAsTheWholeFile) {
    std::optional<fs::path> folder = SampleFolder("unreal");
    if (!folder) {
        GTEST_SKIP() << "no sample packages";
    }
    SweepPackage(*folder / "TestUC1.u");
}

} // namespace
