/* Marks the functions that the shared library exports under their plain
 * names; the build hides every other symbol (-fvisibility=hidden). Plain C,
 * for the registration table in r/init.c as well as for C++. */
#ifndef QRV_EXPORT_H
#define QRV_EXPORT_H

#define QRV_EXPORT __attribute__((visibility("default")))

#endif /* QRV_EXPORT_H */
