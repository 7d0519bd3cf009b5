// dll_plain: an ordinary library, no module.
extern "C" __attribute__((visibility("default"))) int KivoTestPlainFunction(int value) {
  return value + 1;
}
