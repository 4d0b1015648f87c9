// The GL driver and the platform plug-ins are loaded with dlopen and unloaded at exit, before the
// leak check runs; their allocations then show as "<unknown module>" and no suppression can name
// them. Keeping every library loaded lets the leak report name its module, so the suppression list
// (lsan.supp) can pass over the system libraries' own leaks while ours still fail the run.
extern "C" int dlclose(void*) {
    return 0;
}
