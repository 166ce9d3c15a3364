// Keeps the program library non-empty while subsystems are added one by one.
namespace kelvor {
int programLibraryAnchor = 0;
}
