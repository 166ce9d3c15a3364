/* A small program written only against the standard OS/2 names: it creates
   a file, writes, seeks, reads back and closes it, and hands a result from a
   second thread through an event semaphore. It prints "ok" and ends with 0
   when every call answered as OS/2 would. Argument: the file to use. */
#define INCL_DOSFILEMGR
#define INCL_DOSPROCESS
#define INCL_DOSSEMAPHORES
#define INCL_DOSERRORS
#include <os2.h>

#include <stdio.h>
#include <string.h>

static HEV hevDone;
static ULONG ulWorkerResult;

static VOID APIENTRY Worker(ULONG ulValue) {
  ulWorkerResult = ulValue * 2;
  DosPostEventSem(hevDone);
}

static int Fail(const char *pszWhat, APIRET rc) {
  printf("%s failed: %lu\n", pszWhat, (unsigned long)rc);
  return 1;
}

int main(int argc, char *argv[]) {
  HFILE hf;
  ULONG ulAction, cbDone, ulPos, ulPosts;
  TID tid;
  CHAR achBuf[16];
  APIRET rc;

  if (argc < 2) return Fail("arguments", ERROR_INVALID_PARAMETER);
  rc = DosOpen(argv[1], &hf, &ulAction, 0L, FILE_NORMAL,
               OPEN_ACTION_CREATE_IF_NEW | OPEN_ACTION_REPLACE_IF_EXISTS,
               OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE | OPEN_FLAGS_NOINHERIT, 0L);
  if (rc != NO_ERROR) return Fail("DosOpen", rc);
  rc = DosWrite(hf, (PVOID) "KELVOR-OS2", 10, &cbDone);
  if (rc != NO_ERROR || cbDone != 10) return Fail("DosWrite", rc);
  rc = DosSetFilePtr(hf, -3L, FILE_END, &ulPos);
  if (rc != NO_ERROR || ulPos != 7) return Fail("DosSetFilePtr", rc);
  memset(achBuf, 0, sizeof achBuf);
  rc = DosRead(hf, achBuf, sizeof achBuf, &cbDone);
  if (rc != NO_ERROR || cbDone != 3 || strcmp(achBuf, "OS2") != 0) return Fail("DosRead", rc);
  rc = DosClose(hf);
  if (rc != NO_ERROR) return Fail("DosClose", rc);

  rc = DosCreateEventSem((PSZ)NULL, &hevDone, 0L, FALSE);
  if (rc != NO_ERROR) return Fail("DosCreateEventSem", rc);
  rc = DosCreateThread(&tid, (PFNTHREAD)Worker, 21L, CREATE_READY | STACK_SPARSE, 16384L);
  if (rc != NO_ERROR) return Fail("DosCreateThread", rc);
  rc = DosWaitEventSem(hevDone, SEM_INDEFINITE_WAIT);
  if (rc != NO_ERROR || ulWorkerResult != 42) return Fail("DosWaitEventSem", rc);
  rc = DosResetEventSem(hevDone, &ulPosts);
  if (rc != NO_ERROR || ulPosts != 1) return Fail("DosResetEventSem", rc);
  rc = DosCloseEventSem(hevDone);
  if (rc != NO_ERROR) return Fail("DosCloseEventSem", rc);

  printf("ok\n");
  DosExit(EXIT_PROCESS, 0);
}
