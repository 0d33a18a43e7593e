/* Status codes of qorva, defined here only: the library and the function
 * table's header (qrv_api.h) include this file, and the package's R code
 * names the same statuses in the same order (qrv_status_kinds), which its
 * tests check against this file. Every transform returns one of them; after
 * a nonzero status the calling thread's message says why. The numbers are
 * part of the interface and never change.
 */
#ifndef QRV_STATUS_H
#define QRV_STATUS_H

#define QRV_STATUS_OK 0       /* success */
#define QRV_STATUS_INVALID 1  /* invalid argument */
#define QRV_STATUS_SHAPE 2    /* shape error */
#define QRV_STATUS_OVERFLOW 3 /* size overflow */
#define QRV_STATUS_NOMEM 4    /* out of memory */
#define QRV_STATUS_SYSTEM 5   /* system or thread error */
#define QRV_STATUS_ENGINE 6   /* other engine error */
#define QRV_STATUS_INTERNAL 7 /* internal error or inconsistent arguments */

#endif /* QRV_STATUS_H */
