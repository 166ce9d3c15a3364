// The libcups calls of the layer, loaded on demand: the program is not linked
// with libcups, whose libraries (TLS, Kerberos, Avahi) would be loaded and
// initialised at every start, printing or not. Each call below has the name
// and type that <cups/cups.h> declares; the first one opens libcups.so.2 and
// each finds its own function there once. When the library cannot be opened,
// each call fails as libcups itself fails (no destination, no connection, an
// error status) and the reason is written to the standard error once.
#include <cups/cups.h>
#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace {

void* Library() {
  static void* library = nullptr;
  static std::once_flag opened;
  std::call_once(opened, [] {
    library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) std::fprintf(stderr, "printing is not available: %s\n", dlerror());
  });
  return library;
}

// The library's own function of the name, or nullptr.
template <typename Function>
Function Resolve(const char* name) {
  void* library = Library();
  return library != nullptr ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

}  // namespace

// Each call finds the library's function once, then calls it; `failed` is what
// it gives when there is no library.
#define KVR_CUPS_CALL(name, failed, ...)                                         \
  static const auto function = Resolve<decltype(&::name)>(#name);               \
  if (function == nullptr) return failed;                                       \
  return function(__VA_ARGS__)

extern "C" {

ipp_status_t cupsCancelDestJob(http_t* http, cups_dest_t* dest, int job_id) {
  KVR_CUPS_CALL(cupsCancelDestJob, IPP_STATUS_ERROR_INTERNAL, http, dest, job_id);
}

http_t* cupsConnectDest(cups_dest_t* dest, unsigned flags, int msec, int* cancel, char* resource,
                        size_t resourcesize, cups_dest_cb_t cb, void* user_data) {
  KVR_CUPS_CALL(cupsConnectDest, nullptr, dest, flags, msec, cancel, resource, resourcesize, cb, user_data);
}

cups_dinfo_t* cupsCopyDestInfo(http_t* http, cups_dest_t* dest) {
  KVR_CUPS_CALL(cupsCopyDestInfo, nullptr, http, dest);
}

ipp_status_t cupsCreateDestJob(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, int* job_id,
                               const char* title, int num_options, cups_option_t* options) {
  KVR_CUPS_CALL(cupsCreateDestJob, IPP_STATUS_ERROR_INTERNAL, http, dest, info, job_id, title, num_options,
                options);
}

http_encryption_t cupsEncryption(void) {
  KVR_CUPS_CALL(cupsEncryption, HTTP_ENCRYPTION_IF_REQUESTED);
}

ipp_status_t cupsFinishDestDocument(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) {
  KVR_CUPS_CALL(cupsFinishDestDocument, IPP_STATUS_ERROR_INTERNAL, http, dest, info);
}

void cupsFreeDestInfo(cups_dinfo_t* dinfo) {
  KVR_CUPS_CALL(cupsFreeDestInfo, void(), dinfo);
}

void cupsFreeDests(int num_dests, cups_dest_t* dests) {
  KVR_CUPS_CALL(cupsFreeDests, void(), num_dests, dests);
}

cups_dest_t* cupsGetDestWithURI(const char* name, const char* uri) {
  KVR_CUPS_CALL(cupsGetDestWithURI, nullptr, name, uri);
}

int cupsGetDests2(http_t* http, cups_dest_t** dests) {
  if (dests != nullptr) *dests = nullptr;
  KVR_CUPS_CALL(cupsGetDests2, 0, http, dests);
}

cups_dest_t* cupsGetNamedDest(http_t* http, const char* name, const char* instance) {
  KVR_CUPS_CALL(cupsGetNamedDest, nullptr, http, name, instance);
}

const char* cupsGetOption(const char* name, int num_options, cups_option_t* options) {
  KVR_CUPS_CALL(cupsGetOption, nullptr, name, num_options, options);
}

const char* cupsServer(void) {
  KVR_CUPS_CALL(cupsServer, "localhost");
}

http_status_t cupsStartDestDocument(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, int job_id,
                                    const char* docname, const char* format, int num_options,
                                    cups_option_t* options, int last_document) {
  KVR_CUPS_CALL(cupsStartDestDocument, HTTP_STATUS_ERROR, http, dest, info, job_id, docname, format, num_options,
                options, last_document);
}

http_status_t cupsWriteRequestData(http_t* http, const char* buffer, size_t length) {
  KVR_CUPS_CALL(cupsWriteRequestData, HTTP_STATUS_ERROR, http, buffer, length);
}

void httpClose(http_t* http) {
  KVR_CUPS_CALL(httpClose, void(), http);
}

http_t* httpConnect2(const char* host, int port, http_addrlist_t* addrlist, int family,
                     http_encryption_t encryption, int blocking, int msec, int* cancel) {
  KVR_CUPS_CALL(httpConnect2, nullptr, host, port, addrlist, family, encryption, blocking, msec, cancel);
}

void httpSetTimeout(http_t* http, double timeout, http_timeout_cb_t cb, void* user_data) {
  KVR_CUPS_CALL(httpSetTimeout, void(), http, timeout, cb, user_data);
}

int ippPort(void) {
  KVR_CUPS_CALL(ippPort, 631);
}

}  // extern "C"
