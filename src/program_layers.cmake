# The program's folders as layers, the lowest first, each with the folders its
# files may include besides their own (and "os2.h"). A folder names only
# folders above it in this list, so the includes between folders form no
# cycle; tools/check_includes.cmake refuses every other include, and a table
# that breaks this order.
#
#   resources  the resources: ids, templates, strings, the text table
#   core       the editor's state and what every subsystem shares: the state
#              record with its FAT volume, the menu's option check marks and
#              the chosen sector size, the text window and its presentation
#              space, the navigation buttons, sector places on a track, the
#              transfer packet the state keeps, and the on-disk layouts they
#              share: the little-endian byte reader, the FAT entry reader and
#              the directory entry's fields
#   messages   message boxes, value entry, the error reports and the
#              "Non Dos Format" dialog they open on a medium that is not DOS
#   filedlg16  the 16-bit file dialogs (kelvor16 only)
#   panels     help panels, context help, the drive check
#   view       the sector display and editor, the status bar, display options
#              and the profile that keeps them, the main window's size
#   disk       physical disks: sector transfers, track layouts, surface
#              analysis, diskette erase
#   fat        logical drives and FAT volumes: the FAT copy, the volume map,
#              navigation, file elements, the assistant, the write-back
#   partition  the partition table viewer
#   print      printing and its thread
#   find       Find: the byte patterns, the search on a worker thread and
#              the move to a match
#   shell      the main window, its commands and the program's run
set(KELVOR_PROGRAM_LAYERS
  "resources:"
  "core: resources"
  "messages: core resources"
  "filedlg16: core resources"
  "panels: messages core resources"
  "view: panels filedlg16 messages core resources"
  "disk: view messages core resources"
  "fat: disk view panels messages core resources"
  "partition: fat disk messages core resources"
  "print: view messages core resources"
  "find: fat disk view messages core resources"
  "shell: find print partition fat disk view panels filedlg16 messages core resources")
