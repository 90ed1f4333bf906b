// Keeps the screens library non-empty while no screen exists yet.
namespace omra { void guiLibraryAnchor() {} }
