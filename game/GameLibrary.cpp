// Keeps the game library non-empty while its folders fill up; holds the library's version text.
namespace game {
const char* LibraryName() { return "Loose Ends"; }
}  // namespace game
