// dll_data_only: mentions "_CreateModule" in its data but does not export it.
extern "C" __attribute__((visibility("default"))) const char kivoTestMention[];
const char kivoTestMention[] = "_CreateModule";
