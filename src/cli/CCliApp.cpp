/*
 * Turns the command line into one call of a command and its result into the exit code. Run handles
 * a request for help, has the options parsed, finds the command in COMMANDS and checks its number
 * of files before calling it. The commands defined here share one path: they open a CCliSession,
 * import the first file into its frame's model, then describe, save or reduce that model. Results
 * go to out and errors to err, and a command stops at its first failure.
 */
#include "cli/CCliApp.h"

#include "app/CLodCommands.h"
#include "cli/CCliAnimation.h"
#include "cli/CCliOptions.h"
#include "cli/CCliSession.h"
#include "cli/CCliTextures.h"
#include "cli/CMeshReport.h"
#include "formats/CModelDispatch.h"
#include "platform/PathNames.h"

#include <algorithm>
#include <iostream>

namespace {

// The + 1 drops the first character of the table's extension, so an entry ".obj" is shown as
// "obj". The sign is tested first because a negative format would become a huge index.
std::string FormatName(const std::string& path) {
    int format = ClassifyModelExtension(path);
    return format < 0 ? "unknown" : MODEL_FORMATS[static_cast<std::size_t>(format)].extension + 1;
}

// Imports the file as body parts; false after saying on err why nothing was imported.
bool Import(CCliSession& session, const std::string& path, std::ostream& err) {
    // On success the model stays in the session's frame, where Info, Convert and Reduce pick it
    // up.
    MeshIoFailure failure;
    if (session.Frame().ImportBodyParts(path, &failure)) {
        return true;
    }
    err << "quorvane-cli: could not read '" << FileName(path)
        << "': " << (failure.Cancelled() ? "the import was cancelled" : failure.reason) << "\n";
    return false;
}

int Info(const CliOptions& options, std::ostream& out, std::ostream& err) {
    CCliSession session(options.answers, err);
    const std::string& path = options.files[0];
    if (!session.IsReady() || !Import(session, path, err)) {
        return CCliApp::EXIT_REFUSED;
    }
    // Printed before the file's other contents are read, so the mesh report is already on out if
    // that reading fails and the command returns EXIT_REFUSED.
    PrintMeshReport(session.Frame().m_model, FormatName(path), out);
    const int format = ClassifyModelExtension(path);
    const bool scm = format == MODEL_KVR || format == MODEL_SCM;
    const bool package = format == MODEL_U || format == MODEL_UMS;
    // A negative object number becomes 0, the first SkelModel, so the listing has a definite model
    // to describe.
    const int model = std::max(options.answers.object, 0);
    // Both readers take the path rather than the session, because what they list is not part of
    // the imported model. For other formats neither is called and the command succeeds with the
    // mesh report alone.
    if ((scm && !PrintScmContents(path, out)) ||
        (package && !PrintPackageContents(path, model, out))) {
        err << "quorvane-cli: could not read the textures and events of '" << FileName(path)
            << "'\n";
        return CCliApp::EXIT_REFUSED;
    }
    return CCliApp::EXIT_OK;
}

// Saves the session's model as `to`; the written path, or none after saying on err why not.
std::optional<std::string> Save(CCliSession& session, const std::string& to, std::ostream& err) {
    // Here a cancelled failure is worded as a model without vertices, whereas the same state after
    // an import is worded as a cancelled import.
    MeshIoFailure failure;
    std::optional<std::string> written = session.Frame().SaveModel(to, &failure);
    if (!written) {
        err << "quorvane-cli: could not write '" << FileName(to)
            << "': " << (failure.Cancelled() ? "the model has no vertices" : failure.reason)
            << "\n";
    }
    return written;
}

int Convert(const CliOptions& options, std::ostream& out, std::ostream& err) {
    CCliSession session(options.answers, err);
    if (!session.IsReady() || !Import(session, options.files[0], err)) {
        return CCliApp::EXIT_REFUSED;
    }
    // files[0] is the input and files[1] the output; both exist because the command's row in
    // COMMANDS asks for two.
    std::optional<std::string> written = Save(session, options.files[1], err);
    if (!written) {
        return CCliApp::EXIT_REFUSED;
    }
    out << "wrote " << *written << "\n";
    return CCliApp::EXIT_OK;
}

// The polygon count dialog's question is answered by --triangles, which the command needs.
int Reduce(const CliOptions& options, std::ostream& out, std::ostream& err) {
    // A negative count means that --triangles was not given; 0 passes as a real request. The test
    // stands before the session is opened, so this mistake costs no import.
    if (options.triangles < 0) {
        err << "quorvane-cli: reduce needs --triangles N\n";
        return CCliApp::EXIT_USAGE;
    }
    CCliSession session(options.answers, err);
    const std::string& in = options.files[0];
    if (!session.IsReady() || !Import(session, in, err)) {
        return CCliApp::EXIT_REFUSED;
    }
    // Works on the model held by the session's frame, which is the one Save writes and the report
    // describes afterwards.
    if (!ReducePolygons(session.Frame(), options.triangles)) {
        err << "quorvane-cli: could not reduce '" << FileName(in)
            << "': the collapse records could not be computed\n";
        return CCliApp::EXIT_REFUSED;
    }
    const std::string& to = options.files[1];
    std::optional<std::string> written = Save(session, to, err);
    if (!written) {
        return CCliApp::EXIT_REFUSED;
    }
    // Reports the model in memory under the output's format name. It waits for the save, so a
    // failed write leaves nothing on out. The triangle count it shows may differ from N when the
    // collapses cannot reach N.
    PrintMeshReport(session.Frame().m_model, FormatName(to), out);
    out << "wrote " << *written << "\n";
    return CCliApp::EXIT_OK;
}

// One row of the command table. The handlers index options.files without testing its size, so the
// files value must cover the highest index a handler uses.
struct CliCommand {
    const char* name;
    std::size_t files; // file arguments the command takes
    int (*run)(const CliOptions&, std::ostream&, std::ostream&);
};

// Names are compared exactly, case included. A new command needs a row here and its own lines in
// PrintUsage, which is not built from this table.
const CliCommand COMMANDS[] = {
    {"info", 1, Info},
    {"convert", 2, Convert},
    {"reduce", 2, Reduce},
    {"skeleton", 1, RunSkeletonCommand},
    {"animation", 1, RunAnimationCommand},
    {"textures", 1, RunTexturesCommand},
};

} // namespace

int CCliApp::Run(int argc, char** argv) {
    // Leaves out the program's name: with argc 3 the arguments are argv[1] and argv[2]. With argc
    // 0 the range is empty instead of starting past its end.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return Run(args, std::cout, std::cerr);
}

int CCliApp::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Help counts only as the first argument and is tested before parsing, so it is not treated as
    // a command. The empty test must come first, as args[0] needs an element.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        PrintUsage(out);
        return EXIT_OK;
    }
    std::string error;
    std::optional<CliOptions> options = ParseCliOptions(args, error);
    if (!options) {
        err << "quorvane-cli: " << error << "\n";
        PrintUsage(err);
        return EXIT_USAGE;
    }
    for (const CliCommand& command : COMMANDS) {
        if (options->command != command.name) {
            continue;
        }
        // For example, "convert a.obj" gives one file where the row asks for 2, so the user reads
        // "convert takes 2 files" and the handler is not called.
        if (options->files.size() != command.files) {
            err << "quorvane-cli: " << command.name << " takes " << command.files
                << (command.files == 1 ? " file" : " files") << "\n";
            PrintUsage(err);
            return EXIT_USAGE;
        }
        return command.run(*options, out, err);
    }
    // Reached only when no row matched, since a matching row returns from inside the loop.
    err << "quorvane-cli: unknown command '" << options->command << "'\n";
    PrintUsage(err);
    return EXIT_USAGE;
}

// The caller chooses the stream: requested help goes to out with EXIT_OK, while after a mistake
// the same text follows the message on err.
void CCliApp::PrintUsage(std::ostream& out) {
    out << "usage: quorvane-cli COMMAND [OPTIONS]\n"
           "\n"
           "commands:\n"
           "  info FILE [--object K | --all] [--mesh-name NAME]\n"
           "      import FILE as body parts and describe the model\n"
           "  convert IN OUT [--object K | --all] [--mesh-name NAME]\n"
           "      import IN as body parts and save it as OUT (the type follows OUT's extension)\n"
           "  reduce IN OUT --triangles N [--object K | --all] [--mesh-name NAME]\n"
           "      import IN as body parts, reduce it to N triangles (or as near as its collapses\n"
           "      go) by its collapse records, save it as OUT and describe the result\n"
           "  skeleton FILE [--frame K] [--ms3d DIR]\n"
           "      import the skeleton of FILE in the pose of frame K and list its joints; with\n"
           "      --ms3d, write it as skel.ms3d and its joint list as tweak.txt into DIR\n"
           "  animation FILE [--sequence S] [--pose MODEL [--frame F] --out OUT]\n"
           "      import the animation of FILE (sequence S by name or number) and describe it;\n"
           "      with --pose, import MODEL as body parts, pose it at frame F and save it as OUT\n"
           "  textures FILE [--export DIR]\n"
           "      read the textures of FILE (an image, the textures of the materials of a\n"
           "      project or model file's first mesh, or a package's) and list them; with\n"
           "      --export, write each as a TGA file in DIR named after the texture\n"
           "  help\n"
           "      show this text\n"
           "\n"
           "With a package (.u, .ums), --object K chooses its SkelModel (0 the first) and\n"
           "--frame K the mesh; info then also lists the SkelModels, the chosen one's meshes\n"
           "and events, and the package's textures.\n"
           "\n"
           "exit codes: 0 success, 1 a file was refused, 2 a usage error\n";
}
