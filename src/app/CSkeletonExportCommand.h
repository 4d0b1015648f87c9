#pragma once
// File > Export > "&Skeleton...": writes "skel.ms3d" and "tweak.txt" (formats/SkeletonExport.h)
// from the mesh shown (the posed model while it is in the scene, else the model at rest, none
// when that is empty) and the working skeleton.
//
// The files go into the folder of the model's file, so they land beside the model the user is
// working on whatever directory the program was started from; without a model file they go into
// the working directory. Success shows "Exported Skeleton: <path of skel.ms3d>"; a failure shows
// "Could not export the skeleton: '<file name>': <reason>" and leaves both names as they were.
// The skeleton markers stay, and so does a selection of one of them: the export only reads.

class CMainFrame;

void OnExportSkeleton(CMainFrame& frame);
