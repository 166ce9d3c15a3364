# The areas of the layer, one folder each, bottom first, and the other areas
# each one may include headers of (its `uses`). An area offers the others
# what they call in one header, <area>/<area>_seams.h (internal's headers are
# all for the others); `layer_areas` (tools/check_layer_areas.cmake) fails on
# an include outside this table, so a cycle between areas cannot come back
# unseen.
#
#   area        uses                                   what it is
#   internal    -                                      options, code pages, file and descriptor helpers
#   journal     internal                               the journal of writes: records, their format
#   media       internal journal                       the media map, disks and volumes, their transfers
#   dos         internal journal media                 files, paths, drives, messages, beeps, threads
#   pm          internal dos                           windows, queues, dialogs, menus, painting
#   vio         internal pm                            text cells and their fonts
#   gpi         internal pm vio                        presentation spaces, drawing, printing
#   prf         internal pm gpi                        the profile
#   automation  internal dos pm vio gpi                the --script driver
#   undo        internal journal media                 --journal and --undo
#   entry       every other area                       the process entry and the start-up notice
#
# Where a lower area needs something only a higher one knows, the higher one
# tells it when it is first needed (a registration), as gpi tells vio how a
# device context names its window.
set(KELVOR_OS2_AREAS internal journal media dos pm vio gpi prf automation undo entry)
set(KELVOR_OS2_USES_internal "")
set(KELVOR_OS2_USES_journal internal)
set(KELVOR_OS2_USES_media internal journal)
set(KELVOR_OS2_USES_dos internal journal media)
set(KELVOR_OS2_USES_pm internal dos)
set(KELVOR_OS2_USES_vio internal pm)
set(KELVOR_OS2_USES_gpi internal pm vio)
set(KELVOR_OS2_USES_prf internal pm gpi)
set(KELVOR_OS2_USES_automation internal dos pm vio gpi)
set(KELVOR_OS2_USES_undo internal journal media)
set(KELVOR_OS2_USES_entry internal journal media dos pm vio gpi prf automation undo)
