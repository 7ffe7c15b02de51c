// The engine library gathers the model, sessions, platform and monitor libraries.
namespace corvane {
const char* engineVersion() { return CORVANE_VERSION; }
} // namespace corvane
